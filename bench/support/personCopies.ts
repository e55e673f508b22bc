// Persons entered twice, for the duplicate and merge benchmarks: a copy of every n-th
// person of a bench tree with the same name, vital facts and parent, and a note and a
// citation of its own.
import type { Row, Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { insertInBatches, personIdOf } from '../personTrees'

export const copyIdOf = (i: number) => `${personIdOf(i)}-copy`

const now = '2026-01-01T00:00:00.000Z'
const PERSONS_PER_READ = 100_000

export async function addCopies(db: TreeDb, persons: number, every: number): Promise<void> {
  const originals = Array.from({ length: Math.floor(persons / every) }, (_, n) => personIdOf(n * every))
  // The rows of the originals are read per table (bench ids are "p" and a number) and written under new ids; a
  // range of persons at a time, as the rows of a million persons are more than one answer may carry.
  const read = async (table: string, column: string, extra = '') => {
    const rows: Row[] = []
    for (let from = 0; from < persons; from += PERSONS_PER_READ) {
      const number = `CAST(substr(${column}, 2) AS INTEGER)`
      const sql = `SELECT * FROM ${table} WHERE ${number} % ? = 0 AND ${number} >= ? AND ${number} < ? ${extra}`
      for (const row of await db.query(sql, [every, from, from + PERSONS_PER_READ])) rows.push(row)
    }
    return rows
  }
  const wanted = new Set(originals)
  const [people, names, facts, links] = await Promise.all([
    read('persons', 'id'),
    read('names', 'person_id'),
    read('facts', 'owner_id', "AND owner_type = 'person'"),
    read('parent_child', 'child_id'),
  ])
  const copy = (id: unknown) => `${String(id)}-copy`
  await insertInBatches(db, function* (): Generator<Statement> {
    yield insertStatement('sources', { id: 'copy-source', title: 'Tweede invoer', created_at: now, updated_at: now })
    for (const row of people) if (wanted.has(String(row.id))) yield insertStatement('persons', { ...row, id: copy(row.id) })
    for (const row of names) if (wanted.has(String(row.person_id))) yield insertStatement('names', { ...row, id: copy(row.id), person_id: copy(row.person_id) })
    for (const row of facts) if (wanted.has(String(row.owner_id))) yield insertStatement('facts', { ...row, id: copy(row.id), owner_id: copy(row.owner_id) })
    for (const row of links) if (wanted.has(String(row.child_id))) yield insertStatement('parent_child', { ...row, id: copy(row.id), child_id: copy(row.child_id) })
    for (const id of originals) {
      yield insertStatement('notes', { id: `note-${id}`, target_type: 'person', target_id: copy(id), text: 'tweede invoer', created_at: now, updated_at: now })
      yield insertStatement('citations', { id: `cit-${id}`, source_id: 'copy-source', target_type: 'person', target_id: copy(id) })
    }
  })
}
