import { execFileSync } from 'node:child_process'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row, SqlValue } from '@/tree/sql'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { engineTreeAt } from '@/versions/testing/engineTrees'
import { listPersons, personListPosition, type PersonSort } from '.'
import { defaultScanParting, nameOrderedIdsSql } from './nameOrderedPage'
import { narrows, type NarrowingDb } from './narrowedPage'

const { home } = useBackend()
let db: TreeDb
let file: string

beforeEach(async () => {
  setActivePinia(createPinia())
  const folder = `${scratchFolder(home)}/Enger.verdalin`
  db = await engineTreeAt(folder)
  file = `${folder}/tree.sqlite`
  await insertRows(db, [
    ['persons', Array.from({ length: count }, (_, at) => ({ id: person(at), sex: 'U' }))],
    [
      'names',
      Array.from({ length: count }, (_, at) => ({
        id: `n${at}`,
        person_id: person(at),
        given: givens[at % givens.length],
        surname: surnames[(at * 7) % surnames.length],
        prefix: at % 9 === 0 ? 'de' : null,
        is_primary: 1,
        sort_order: 0,
      })),
    ],
  ])
})
afterEach(() => treeHost.close(db))

// Keys equal but for case or missing, letters beyond ASCII in both cases, and signs LIKE
// would take for its own; ids in an order unlike the names'.
const givens = ['Jan', 'jan', 'JAN', 'Jantje', 'Jörn', 'JÖRN', null]
const surnames = ['Vries', 'vries', 'Aa', null, 'Zwart', 'Bakker', 'Ödön', 'ödön', 'Vriesma', '100%_Echt']
const count = 90
const person = (at: number) => `p${String((at * 37) % count).padStart(2, '0')}`

const LIMIT = 5

// The page as one scan of every key from the start picks it.
async function scanned(filter: string, sort?: PersonSort): Promise<string[]> {
  const picked = nameOrderedIdsSql({ filter, sort }, LIMIT, 0)
  return (await db.query<{ id: string }>(picked.sql, picked.params)).map((row) => row.id)
}

// The handle as the list reads it, with the statements sent since it was last asked.
function watched(): { reader: NarrowingDb; scanned: () => boolean } {
  let sent: string[] = []
  const reader = {
    query: <T extends Row>(sql: string, params?: SqlValue[]) => (sent.push(sql), db.query<T>(sql, params)),
    writeMark: () => db.writeMark(),
  }
  return {
    reader,
    scanned: () => {
      const scans = sent.some((sql) => sql.includes('NOT INDEXED'))
      sent = []
      return scans
    },
  }
}

// Only a tree whose scan is read in parts narrows.
const narrowing = { ...defaultScanParting, fromKeys: 0 }

const listed = async (filter: string, parting = narrowing, reader: Parameters<typeof listPersons>[0] = db, sort?: PersonSort) =>
  (await listPersons(reader, { filter, limit: LIMIT, ...(sort ? { sort } : {}) }, parting)).map((row) => row.id)

describe('the first page under a text that grew', () => {
  it.each([
    ['growing', ['j', 'ja', 'jan', 'jan ', 'jan v', 'jan vr', 'jan vri', 'jan vries', 'jan vriesm']],
    ['shrinking', ['jan vries', 'jan vrie', 'jan v', 'jan', 'ja', 'j']],
    ['beyond ASCII', ['ö', 'öd', 'ödö', 'ödön', 'ödön jö', 'ÖDÖN JÖRN', 'Ödön Jörn', 'ödön jörn']],
    ['of several words and commas', ['vries', 'vries,', 'vries,jan', 'Vries, Jan', 'Vries, Jan de', 'de vries jan']],
    ['to nobody and back', ['a', 'aa', 'aab', 'aabc', 'aab', 'aa']],
    ['of signs', ['1', '100', '100%', '100%_', '100%_e', '0%_', '%']],
    ['in case', ['JA', 'jan', 'JANT', 'jantje', 'Jantje Zw']],
  ])('lists what one scan lists at every step while %s', async (_, texts) => {
    for (const parting of [defaultScanParting, narrowing, { ...narrowing, narrowingWalk: 1 }, { ...narrowing, narrowingWalk: 6 }])
      for (const text of texts) expect(await listed(text, parting), `${text} (${JSON.stringify(parting)})`).toEqual(await scanned(text))
  })

  it('walks from the first person found before when the walk fills the page, and scans the keys when it falls one key short', async () => {
    const { reader, scanned: scans } = watched()
    const from = await personListPosition(db, (await listed('vr', narrowing, reader))[0], {})
    const page = await listed('vries jan')
    const needed = (await personListPosition(db, page.at(-1)!, {})) - from + 1
    for (const [walk, scan] of [
      [needed, false],
      [needed - 1, true],
    ] as const) {
      await listed('vr', narrowing, reader)
      scans()
      expect(await listed('vries jan', { ...narrowing, narrowingWalk: walk }, reader)).toEqual(page)
      expect(scans(), `walk of ${walk} keys`).toBe(scan)
    }
  })

  it('scans for a text that does not narrow the one before, in descending order, in a small tree, and after nobody was found reads nothing but the version', async () => {
    const { reader, scanned: scans } = watched()
    const desc: PersonSort = { column: 'name', dir: 'desc' }
    for (const [before, after, sort, scan] of [
      ['jan', 'ja', undefined, true],
      ['jan', 'jän', undefined, true],
      ['jan', 'JANT', undefined, false],
      ['jan', 'jant', desc, true],
      ['jan', 'jant', undefined, false],
    ] as const) {
      await listed(before, narrowing, reader, sort)
      scans()
      expect(await listed(after, narrowing, reader, sort)).toEqual(await scanned(after, sort))
      expect(scans(), `${before} → ${after}`).toBe(scan)
    }
    // A tree too small for the scan in parts scans in one.
    await listed('jan', defaultScanParting, reader)
    scans()
    await listed('jant', defaultScanParting, reader)
    expect(scans()).toBe(true)
    const sent: string[] = []
    const counting = { query: <T extends Row>(sql: string, params?: SqlValue[]) => (sent.push(sql), db.query<T>(sql, params)), writeMark: () => db.writeMark() }
    await listed('zz', narrowing, counting)
    sent.length = 0
    expect(await listed('zzz', narrowing, counting)).toEqual([])
    expect(sent.filter((sql) => !sql.includes('max(rowid)'))).toEqual(['PRAGMA data_version'])
  })

  it('finds a person written meanwhile before the first one found, by the page or by another program', async () => {
    await listed('vries')
    await insertRows(db, [
      ['persons', [{ id: 'z1', sex: 'U' }]],
      ['names', [{ id: 'nz1', person_id: 'z1', given: 'Jan', surname: 'Avriesma', is_primary: 1, sort_order: 0 }]],
    ])
    const expected = await scanned('vriesm')
    expect(expected[0]).toBe('z1')
    expect(await listed('vriesm')).toEqual(expected)
    // Another program's write, into the keys alone so that only they tell it.
    await listed('vries')
    const late = (await scanned('')).at(-1)!
    execFileSync('sqlite3', [file, `UPDATE person_list_keys SET name_key = '0', given_key = 'Jan', words = 'vriesma' WHERE person_id = '${late}'`])
    const after = await scanned('vriesm')
    expect(after[0]).toBe(late)
    expect(await listed('vriesm')).toEqual(after)
  })
})

describe('narrowing', () => {
  it.each([
    [['jan'], ['jan', 'v'], true],
    [['jan', 'v'], ['jan'], false],
    [['jan'], ['jant'], true],
    [['jan'], ['xjanx'], true],
    [['an', 'ja'], ['jan'], true],
    [['jan'], ['ja'], false],
    [[], ['jan'], true],
  ])('of %j by %j is %s', (earlier, later, expected) => {
    expect(narrows(earlier, later)).toBe(expected)
  })
})
