// Persons entered twice, for the duplicate and merge benchmarks: a copy of every n-th
// person of a bench tree with the same name, vital facts and parent, and a note and a
// citation of its own.
import type { Row, Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { benchIdOf, insertInBatches, personIdOf } from '../personTrees'
import { copyOfBenchId } from './benchIds'

export const copyIdOf = (i: number) => copyOfBenchId(personIdOf(i))

const now = '2026-01-01T00:00:00.000Z'
/** Originals asked about per query, so a large tree's answers stay small. */
const PART = 20_000

export async function addCopies(db: TreeDb, persons: number, every: number): Promise<void> {
  const originals = Array.from({ length: Math.floor(persons / every) }, (_, n) => personIdOf(n * every))
  // The rows of the originals are read per table, for a part of the originals at a time,
  // and written under the ids of their copies.
  const read = async (table: string, column: string, extra = '') => {
    const rows: Row[] = []
    for (let from = 0; from < originals.length; from += PART) {
      const ids = JSON.stringify(originals.slice(from, from + PART))
      const part = await db.query(`SELECT * FROM ${table} WHERE ${column} IN (SELECT value FROM json_each(?)) ${extra} ORDER BY rowid`, [ids])
      for (const row of part) rows.push(row)
    }
    return rows
  }
  const [people, names, facts, links] = await Promise.all([
    read('persons', 'id'),
    read('names', 'person_id'),
    read('facts', 'owner_id', "AND owner_type = 'person'"),
    read('parent_child', 'child_id'),
  ])
  const copy = (id: unknown) => copyOfBenchId(String(id))
  const source = benchIdOf('source', 0)
  await insertInBatches(db, function* (): Generator<Statement> {
    yield insertStatement('sources', { id: source, title: 'Tweede invoer', created_at: now, updated_at: now })
    for (const row of people) yield insertStatement('persons', { ...row, id: copy(row.id) })
    for (const row of names) yield insertStatement('names', { ...row, id: copy(row.id), person_id: copy(row.person_id) })
    for (const row of facts) yield insertStatement('facts', { ...row, id: copy(row.id), owner_id: copy(row.owner_id) })
    for (const row of links) yield insertStatement('parent_child', { ...row, id: copy(row.id), child_id: copy(row.child_id) })
    for (const [n, id] of originals.entries()) {
      yield insertStatement('notes', { id: benchIdOf('note', n), target_type: 'person', target_id: copy(id), text: 'tweede invoer', created_at: now, updated_at: now })
      yield insertStatement('citations', { id: benchIdOf('citation', n), source_id: source, target_type: 'person', target_id: copy(id) })
    }
  })
}
