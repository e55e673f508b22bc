import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { addName, createPerson, removePerson, updateName } from '@/records/persons/commands'
import { createTreeEvents, dataChangeEvents } from '@/tree/events/treeEvents'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { CommandBus } from '@/versions/CommandBus'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { NameVocabularyCache, type VocabularyReading } from './nameVocabularyCache'
import { readNameVocabulary, type VocabularySkipping } from './queries/nameVocabulary'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

/**
 * A cache that follows the commands of a bus on the test's tree, seen through `db`
 * (the tree itself unless a test watches its reads), and counts its whole reads.
 */
function followed(reading: Partial<VocabularyReading>, db: Pick<TreeDb, 'query'> = tree.db) {
  const cache = new NameVocabularyCache(reading)
  const events = createTreeEvents()
  const bus = new CommandBus(tree.db, events)
  for (const event of dataChangeEvents) events.on(event, (payload) => cache.changed(db, 'commandId' in payload ? [payload.commandId] : null))
  return { cache, bus }
}

function countingReads(): { db: Pick<TreeDb, 'query'>; wholeReads: () => number; onPart: (then: () => Promise<void>) => void } {
  let wholeReads = 0
  let afterPart: (() => Promise<void>) | null = null
  const db: Pick<TreeDb, 'query'> = {
    query: async (sql, params) => {
      const rows = await tree.db.query(sql, params)
      if (sql.includes('FROM names WHERE rowid >')) {
        if (params?.[0] === -1) wholeReads++
        const then = afterPart
        afterPart = null
        await then?.()
      }
      return rows as never
    },
  }
  return { db, wholeReads: () => wholeReads, onPart: (then) => (afterPart = then) }
}

async function freshWords(): Promise<readonly string[]> {
  return (await readNameVocabulary(tree.db)).words
}

type PersonName = { given: string; surname: string; nickname: string | null }

async function createNamed(names: readonly PersonName[]): Promise<void> {
  const bus = new CommandBus(tree.db, createTreeEvents())
  for (const name of names) await bus.execute(createPerson, { sex: 'U', name })
}

describe('the name vocabulary read at once', () => {
  it('holds each word of four letters or more of the given names, surnames and nicknames once, in order', async () => {
    await createNamed([
      { given: 'Jan Pieter', surname: 'Postma', nickname: 'Piet' },
      { given: 'Postma', surname: 'de Vries', nickname: null },
      { given: 'Wytske', surname: 'POSTMA', nickname: 'Vries' },
    ])
    expect(await freshWords()).toEqual(['piet', 'pieter', 'postma', 'vries', 'wytske'])
  })

  // Three name rows; the given names have three values, the surnames two (POSTMA and
  // Postma are one) and the nicknames two: a cap of two skips those but walks the given names.
  it.each<[string, VocabularySkipping, { skipped: number; walked: number }]>([
    ['below the rows it skips from', { fromRows: 4, rowsPerSkip: 1 }, { skipped: 0, walked: 3 }],
    ['at the rows it skips from', { fromRows: 3, rowsPerSkip: 1 }, { skipped: 3, walked: 0 }],
    ['with a cap of two values', { fromRows: 3, rowsPerSkip: 1.5 }, { skipped: 3, walked: 1 }],
    ['with a cap of one value', { fromRows: 3, rowsPerSkip: 3 }, { skipped: 3, walked: 3 }],
  ])('gives the same words skipping along the indexes as walking them, %s', async (_, skipping, reads) => {
    await createNamed([
      { given: 'Jan Pieter', surname: 'Postma', nickname: 'Piet' },
      { given: 'Wytske', surname: 'de Vries', nickname: null },
      { given: 'Hendrikje', surname: 'POSTMA', nickname: 'Henk' },
    ])
    const asked: string[] = []
    const watched = { query: (sql: string, params?: SqlValue[]) => (asked.push(sql), tree.db.query(sql, params)) } as Pick<TreeDb, 'query'>
    expect((await readNameVocabulary(watched, skipping)).words).toEqual(await freshWords())
    expect((await freshWords()).length).toBe(7)
    expect({ skipped: asked.filter((sql) => sql.includes('RECURSIVE')).length, walked: asked.filter((sql) => sql.includes('DISTINCT')).length }).toEqual(reads)
  })
})

describe('the kept name vocabulary', () => {
  it('reads the names in parts and takes in a change made while it reads', async () => {
    const reads = countingReads()
    const { cache, bus } = followed({ rowsPerRead: 3 }, reads.db)
    const given = ['Anna', 'Douwe', 'Geertje', 'Hendrik', 'Jantje', 'Klaas', 'Pieter', 'Sjoerd']
    const ids: string[] = []
    for (const name of given) ids.push((await bus.execute(createPerson, { sex: 'U', name: { given: name, surname: `${name}sma` } })).result)
    const [{ id: first }] = await tree.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ?', [ids[0]])
    // The first part is in; its first row changes before the next part is read.
    const changed = new Promise<void>((resolve) =>
      reads.onPart(async () => {
        await bus.execute(updateName, { id: first, patch: { surname: 'Wiersma' } })
        resolve()
      }),
    )
    await cache.of(reads.db)
    await changed
    const words = (await cache.of(reads.db)).words
    expect(words).toContain('wiersma')
    expect(words).not.toContain('annasma')
    expect(words).toEqual(await freshWords())
    expect(reads.wholeReads()).toBe(1)
  })

  it('reads ahead, so the first search waits for that read instead of starting another', async () => {
    const reads = countingReads()
    const { cache, bus } = followed({}, reads.db)
    await bus.execute(createPerson, { sex: 'F', name: { given: 'Wytske', surname: 'Postma' } })
    cache.readAhead(reads.db, 0)
    await expect.poll(() => reads.wholeReads()).toBe(1)
    expect((await cache.of(reads.db)).words).toEqual(['postma', 'wytske'])
    expect(reads.wholeReads()).toBe(1)
  })

  it('reads all names again after a change that wrote more of them than is worth reading by id, at once when asked', async () => {
    const reads = countingReads()
    // Without a search the whole read would wait a minute.
    const { cache, bus } = followed({ rereadAfterNames: 2, rereadAfterMs: 60_000 }, reads.db)
    const { result: trijntje } = await bus.execute(createPerson, { sex: 'F', name: { given: 'Trijntje', surname: 'Zijlstra' } })
    await bus.execute(createPerson, { sex: 'M', name: { given: 'Douwe', surname: 'Zijlstra' } })
    expect(await cache.of(reads.db)).toMatchObject({ words: ['douwe', 'trijntje', 'zijlstra'] })
    await bus.execute(addName, { personId: trijntje, name: { given: 'Tryntsje', surname: 'Bosma' } })
    await bus.execute(addName, { personId: trijntje, name: { given: 'Trijn', surname: 'Veenstra' } })
    expect(reads.wholeReads()).toBe(1)

    await bus.execute(removePerson, { id: trijntje })
    expect((await cache.of(reads.db)).words).toEqual(['douwe', 'zijlstra'])
    await expect.poll(() => reads.wholeReads()).toBe(2)
    expect((await cache.of(reads.db)).words).toEqual(['douwe', 'zijlstra'])
  })
})
