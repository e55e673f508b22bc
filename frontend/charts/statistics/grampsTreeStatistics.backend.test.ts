// The statistics of a real tree another program wrote: the example family tree that
// comes with Gramps, imported, against counts taken straight from the Gramps file.
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { analyseImportFile } from '@/exchange/analysis'
import { commitImport } from '@/exchange/commit'
import { GRAMPS_EXAMPLES, GRAMPS_MISSING, grampsExample, grampsExampleText, grampsExamplesPresent } from '@/exchange/testing/grampsExamples'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { treeStatistics } from './treeStatistics'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

/** Each element's inner text by its handle. */
function blocks(text: string, element: string): Map<string, string> {
  const found = new Map<string, string>()
  for (const match of text.matchAll(new RegExp(`<${element} handle="([^"]+)"[^>]*?(?:/>|>([\\s\\S]*?)</${element}>)`, 'g'))) found.set(match[1], match[2] ?? '')
  return found
}

/**
 * The year an event's date starts in, as the file writes it; none for a date in words or
 * no date, and none for the few dates the import keeps as their text alone: dates in
 * another calendar, a span with a quality, and years below 100.
 */
function eventYear(event: string): number | null {
  const date = /<date(?:val val|range start|span start)="(\d+)[^>]*>/.exec(event)
  if (!date || / cformat="/.test(date[0]) || (date[0].startsWith('<datespan') && / quality="/.test(date[0]))) return null
  const year = Number(date[1])
  return year < 100 ? null : year
}

const eventType = (event: string) => /<type>([^<]*)<\/type>/.exec(event)?.[1] ?? ''

/** The figures as the Gramps file holds them, read without the import. */
function countedFromFile(text: string) {
  const events = blocks(text, 'event')
  const persons = [...blocks(text, 'person').values()]
  const sex = { M: 0, F: 0, U: 0 }
  const ages = Array.from({ length: 11 }, () => 0)
  const periods = new Map<string, number>()
  const addPeriod = (type: string, year: number | null) => {
    if (year === null) return
    const start = Math.floor(year / 25) * 25
    const key = `${start}–${start + 24} ${type}`
    periods.set(key, (periods.get(key) ?? 0) + 1)
  }
  let withBothYears = 0
  for (const person of persons) {
    const gender = /<gender>([MF])<\/gender>/.exec(person)?.[1] as 'M' | 'F' | undefined
    sex[gender ?? 'U']++
    const own = [...person.matchAll(/<eventref hlink="([^"]+)"(?: role="([^"]*)")?/g)]
      .filter((ref) => (ref[2] ?? 'Primary') === 'Primary')
      .map((ref) => events.get(ref[1]) ?? '')
    const firstYear = (type: string) => own.filter((event) => eventType(event) === type).map(eventYear).find((year) => year !== null) ?? null
    const born = firstYear('Birth')
    const died = firstYear('Death')
    for (const event of own) if (['Birth', 'Death'].includes(eventType(event))) addPeriod(eventType(event), eventYear(event))
    if (born === null || died === null || died < born) continue
    withBothYears++
    ages[Math.min(10, Math.floor((died - born) / 10))]++
  }
  for (const family of blocks(text, 'family').values()) {
    for (const ref of family.matchAll(/<eventref hlink="([^"]+)"/g)) {
      const event = events.get(ref[1]) ?? ''
      if (eventType(event) === 'Marriage') addPeriod('Marriage', eventYear(event))
    }
  }
  return { persons: persons.length, sex, sources: blocks(text, 'source').size, ages, withBothYears, periods }
}

describe.skipIf(!grampsExamplesPresent)(grampsExamplesPresent ? 'the statistics of the Gramps example tree' : `the statistics of the Gramps example tree (skipped: ${GRAMPS_MISSING})`, { timeout: 120_000 }, () => {
  it('equal the counts taken straight from the Gramps file', async () => {
    const { model } = analyseImportFile(grampsExample(GRAMPS_EXAMPLES.example))
    await commitImport(tree.db, new CommandBus(tree.db, createTreeEvents()), model, { mode: 'new' })
    const statistics = await treeStatistics(tree.db)
    const counted = countedFromFile(grampsExampleText(GRAMPS_EXAMPLES.example))

    expect(counted.persons).toBeGreaterThan(2000)
    expect([statistics.persons, statistics.sex, statistics.sources.total]).toEqual([counted.persons, counted.sex, counted.sources])
    const ages = statistics.ageAtDeath.map((bucket) => bucket.values.M + bucket.values.F + bucket.values.U)
    expect(ages).toEqual(counted.ages)
    expect(ages.reduce((sum, n) => sum + n, 0)).toBe(counted.withBothYears)
    const names = { births: 'Birth', deaths: 'Death', marriages: 'Marriage' } as const
    const periods = new Map<string, number>()
    for (const bucket of statistics.events) {
      for (const [series, type] of Object.entries(names)) if (bucket.values[series]) periods.set(`${bucket.label} ${type}`, bucket.values[series])
    }
    expect(Object.fromEntries(periods)).toEqual(Object.fromEntries(counted.periods))

    // The source figures against the rows themselves, counted here rather than in SQL.
    const facts = await tree.db.query<{ id: string }>('SELECT id FROM facts')
    const citations = await tree.db.query<{ source_id: string; target_type: string; target_id: string }>('SELECT source_id, target_type, target_id FROM citations')
    const factIds = new Set(facts.map((fact) => fact.id))
    const cited = new Set(citations.filter((row) => row.target_type === 'fact' && factIds.has(row.target_id)).map((row) => row.target_id))
    expect([statistics.sources.facts, statistics.sources.citedFacts]).toEqual([facts.length, cited.size])
    expect(cited.size).toBeGreaterThan(0)
    const perSource = new Map<string, number>()
    for (const row of citations) perSource.set(row.source_id, (perSource.get(row.source_id) ?? 0) + 1)
    expect(statistics.sources.top[0].citations).toBe(Math.max(...perSource.values()))
  })
})
