// Trees for the benchmarks: an empty migrated tree and batched inserts into it, and
// the trees of many persons for the person-list benchmarks, in which each person has a
// name (some a second one), most a birth with a place, many a baptism, a death and an
// occupation, and half of them a parent; and a tree of couples with four children each.
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { personListKeyRebuildStatements } from '@/records/persons/listKeys'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { migrateSchema } from '@/tree/schema/migrate'
import type { Row, Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import { timestampColumns } from '@/tree/tables'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchIdOf } from './support/benchIds'
import { keptTree } from './support/keptTrees'

const BATCH = 5_000
const now = '2026-01-01T00:00:00.000Z'

const givenNames = ['Jan', 'Pieter', 'Klaas', 'Sjoerd', 'Anna', 'Maria', 'Trijntje', 'Geertje', 'Hendrik', 'Willem', 'Jantje', 'Aaltje', 'Douwe', 'Wytske', 'Cornelis', 'Johanna']
const surnameRoots = ['Vries', 'Jong', 'Visser', 'Bakker', 'Smit', 'Meer', 'Boer', 'Mulder', 'Bosma', 'Hoekstra', 'Dijkstra', 'Postma', 'Veenstra', 'Wijnja', 'Kuipers', 'Zijlstra']

export const benchGivenNames = givenNames

export { benchIdOf } from './support/benchIds'

/** The id of the i-th person of a bench tree. */
export const personIdOf = (i: number) => benchIdOf('person', i)

/**
 * The name under which a bench person tree of `persons` is kept. The mark tells it from the
 * trees kept before the bench trees had ids of the program's own shape.
 */
export const keptPersonTreeName = (persons: number, kind = 'persons') => `${kind}-uuid7-${persons}`

function stamped(table: string, row: Row): Row {
  const { created, updated } = timestampColumns(table)
  return { ...(created ? { created_at: now } : {}), ...(updated ? { updated_at: now } : {}), ...row }
}

const insert = (table: string, row: Row) => insertStatement(table, stamped(table, row))

function factOf(id: string, owner: string, type: string, year: number, placeId: string | null, sortDate: number): Statement {
  return insert('facts', { id, owner_type: 'person', owner_id: owner, type, date_kind: 'exact', date1: `${year}-05-01`, sort_date: sortDate, place_id: placeId })
}

/** A new tree named `file` in `folder` (a new scratch folder under `home`), with the schema in place. */
export async function emptyBenchTree(home: string, file: string, folder = scratchFolder(home)): Promise<TreeDb> {
  const db = await treeHost.create(`${folder}/${file}`)
  await migrateSchema(db)
  return db
}

/** Runs the statements `rows` yields, `batch` at a time. */
export async function insertInBatches(db: TreeDb, rows: () => Iterable<Statement>, batch = BATCH): Promise<void> {
  let statements: Statement[] = []
  for (const statement of rows()) {
    statements.push(statement)
    if (statements.length >= batch) {
      await db.executeBatch(statements)
      statements = []
    }
  }
  if (statements.length > 0) await db.executeBatch(statements)
}

/** The rename of the i-th primary name to `given`, logged as a command of this device waiting to be sent to the hub. */
export function waitingRename(i: number, commandId: string, given: string, by = { deviceId: 'device-1', accountId: 'account-1' }): Statement[] {
  const id = benchIdOf('name', i)
  return [
    { sql: 'UPDATE names SET given = ? WHERE id = ?', params: [given, id] },
    {
      sql:
        'INSERT INTO changes (command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, device_id, author_id, base_hub_seq, sync_state) ' +
        "VALUES (?, 'name.update', 'Naam gewijzigd', ?, 'names', ?, 'update', ?, ?, ?, ?, 0, 'pending')",
      params: [commandId, now, id, JSON.stringify({ id, given: 'Jan' }), JSON.stringify({ id, given }), by.deviceId, by.accountId],
    },
  ]
}

/** The tree folder's name of `benchPersonTree`. */
export const benchPersonTreeName = 'Personen.verdalin'

export async function benchPersonTree(home: string, persons: number, folder = scratchFolder(home)): Promise<TreeDb> {
  setActivePinia(createPinia())
  const db = await emptyBenchTree(home, benchPersonTreeName, folder)
  const places = 500
  await insertInBatches(db, function* () {
    for (let i = 0; i < places; i++) yield insert('places', { id: benchIdOf('place', i), name: `Plaats ${i}` })
    for (let i = 0; i < persons; i++) {
      const id = personIdOf(i)
      const born = 1700 + ((i * 7919) % 320)
      const jd = 2341973 + ((i * 7919) % 320) * 365
      yield insert('persons', { id, sex: i % 2 === 0 ? 'M' : 'F' })
      const surname = `${surnameRoots[(i * 31) % surnameRoots.length]}${i % 97 === 0 ? '' : String((i * 13) % 211)}`
      yield insert('names', { id: benchIdOf('name', i), person_id: id, given: givenNames[(i * 17) % givenNames.length], prefix: i % 5 === 0 ? 'de' : null, surname, is_primary: 1, sort_order: 0 })
      if (i % 10 === 0) yield insert('names', { id: benchIdOf('secondName', i), person_id: id, given: 'Bijnaam', surname: 'Anders', is_primary: 0, sort_order: 1 })
      if (i % 10 !== 3) yield factOf(benchIdOf('birth', i), id, 'BIRT', born, benchIdOf('place', i % places), jd)
      if (i % 3 === 0) yield factOf(benchIdOf('baptism', i), id, 'BAPM', born, null, jd + 7)
      if (i % 2 === 0) yield factOf(benchIdOf('death', i), id, 'DEAT', born + 70, null, jd + 70 * 365)
      yield factOf(benchIdOf('occupation', i), id, 'OCCU', born + 25, null, jd + 25 * 365)
      if (i > 0 && i % 2 === 0) yield insert('parent_child', { id: benchIdOf('parentLink', i), parent_id: personIdOf(Math.floor(i / 3)), child_id: id })
    }
  })
  // Written past the engine, so the list's keys are made as after an import.
  await db.executeBatch(personListKeyRebuildStatements())
  return db
}

/** How long bringing a kept tree of an older schema up to date took, and the versions it went through. */
export interface KeptTreeMigration {
  ms: number
  versions: number[]
}

/**
 * `benchPersonTree` in a new scratch folder, kept between runs with BENCH_TREE_CACHE. A
 * kept tree an older schema wrote is migrated as opening it in the program does.
 */
export async function keptBenchPersonTree(home: string, persons: number, migrated?: (migration: KeptTreeMigration) => void): Promise<TreeDb> {
  setActivePinia(createPinia())
  const folder = scratchFolder(home)
  await keptTree(folder, keptPersonTreeName(persons), async () => treeHost.close(await benchPersonTree(home, persons, folder)))
  const db = await treeHost.open(join(folder, benchPersonTreeName))
  const started = performance.now()
  const versions = await migrateSchema(db)
  migrated?.({ ms: performance.now() - started, versions })
  return db
}

/** The tree folder's name of `benchFamilyTree`. */
export const benchFamilyTreeName = 'Gezinnen.verdalin'

/**
 * Couples of four children each: persons 2m and 2m+1 are couple m, person i (from 4 on)
 * a child of couple floor(i / 4); everyone has a name, a birth and a death, every couple
 * a marriage in a place; the search index is built.
 */
export async function benchFamilyTree(home: string, persons: number, folder = scratchFolder(home)): Promise<TreeDb> {
  const db = await emptyBenchTree(home, benchFamilyTreeName, folder)
  const now = '2026-01-01T00:00:00.000Z'
  const stamps = { created_at: now, updated_at: now }
  await insertInBatches(db, function* () {
    yield insertStatement('places', { id: 'sneek', name: 'Sneek' })
    for (let i = 0; i < persons; i++) {
      const year = 1700 + Math.floor(Math.log2(i + 2)) * 25 + (i % 7)
      yield insertStatement('persons', { id: `p${i}`, sex: i % 2 ? 'F' : 'M', ...stamps })
      yield insertStatement('names', { id: `n${i}`, person_id: `p${i}`, is_primary: 1, given: `Jan${i}`, surname: `Vries${i % 977}` })
      yield insertStatement('facts', { id: `b${i}`, owner_type: 'person', owner_id: `p${i}`, type: 'BIRT', date_kind: 'exact', date1: `${year}-03-01`, ...stamps })
      yield insertStatement('facts', { id: `d${i}`, owner_type: 'person', owner_id: `p${i}`, type: 'DEAT', date_kind: 'exact', date1: `${year + 60}`, cause: 'koorts', sort_order: 1, ...stamps })
      if (i % 2 === 1) {
        const m = (i - 1) / 2
        yield insertStatement('relationships', { id: `r${m}`, person1_id: `p${i - 1}`, person2_id: `p${i}`, ...stamps })
        yield insertStatement('facts', { id: `m${m}`, owner_type: 'relationship', owner_id: `r${m}`, type: 'MARR', date_kind: 'exact', date1: `${year + 25}`, place_id: 'sneek', ...stamps })
      }
      if (i >= 4) {
        const m = Math.floor(i / 4)
        for (const parent of [2 * m, 2 * m + 1]) {
          yield insertStatement('parent_child', { id: `l${i}-${parent}`, child_id: `p${i}`, parent_id: `p${parent}`, relationship_id: `r${m}`, child_order: i % 4 })
        }
      }
    }
  })
  await db.executeBatch(searchIndexRebuildStatements())
  await db.executeBatch(personListKeyRebuildStatements())
  return db
}

/** `benchFamilyTree` with a note on every fourth person and a named witness at every marriage. */
export async function benchNotedFamilyTree(home: string, persons: number): Promise<TreeDb> {
  const db = await benchFamilyTree(home, persons)
  const stamps = { created_at: now, updated_at: now }
  await insertInBatches(db, function* () {
    for (let i = 0; i < persons; i += 4) yield insertStatement('notes', { id: `note${i}`, target_type: 'person', target_id: `p${i}`, text: `Notitie over Jan${i}.`, ...stamps })
    for (let m = 0; m < persons / 2; m++) yield insertStatement('fact_participants', { id: `w${m}`, fact_id: `m${m}`, name_text: `Getuige ${m}`, role: 'witness' })
  })
  return db
}
