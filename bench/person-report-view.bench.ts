// The person view of every person, in its two forms, on the family trees of 10,000 and
// 100,000 persons (couples of four children, each with a name, a birth, a death and a
// marriage), with a note on every fourth person, a witness at every marriage and a
// source cited at every tenth birth.
// Run: npx vitest bench --run --project backend bench/person-report-view.bench.ts
// Prints "person-view-<form>-<size>: N ms (P persons, F footnotes)", medians of 3 runs.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import { reportViewOfAll } from '@/reports/view/personReportView'
import { insertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import { benchNotedFamilyTree, insertInBatches } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const now = new Date('2026-06-01T00:00:00Z')
const stamps = { created_at: '2026-01-01T00:00:00.000Z', updated_at: '2026-01-01T00:00:00.000Z' }

const { home } = useBackend()
const results: string[] = []

bench(
  'person view',
  async () => {
    for (const size of SIZES) {
      setActivePinia(createPinia())
      const db = await benchNotedFamilyTree(home, size)
      await insertInBatches(db, function* () {
        yield insertStatement('sources', { id: 'dtb', title: 'DTB Sneek', ...stamps })
        for (let i = 0; i < size; i += 10) yield insertStatement('citations', { id: `c${i}`, source_id: 'dtb', target_type: 'fact', target_id: `b${i}`, page: String(i % 50) })
      })
      for (const form of ['list', 'sheet'] as const) {
        let persons = 0
        let footnotes = 0
        const time = await timed(RUNS, async () => {
          const view = await reportViewOfAll(db, defaultReportSettings, now, form)
          persons = view.persons.size
          footnotes = view.footnotes.list.length
        })
        results.push(`person-view-${form}-${size}: ${Math.round(time)} ms (${persons} persons, ${footnotes} footnotes)`)
      }
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
