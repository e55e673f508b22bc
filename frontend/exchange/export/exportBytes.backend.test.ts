// The exact bytes of whole exports read from a tree: the order rows come back in,
// ties included, must not change what is written.
import { createHash } from 'node:crypto'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { parseGedcomLines } from '../gedcom'
import { IMPORT_TABLES, mapGedcomToRows } from '../import'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import type { Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { encodeGedcomText, exportGedcom } from './exportGedcom'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const NOW = new Date('2026-03-04T05:06:07Z')
const STAMP = '2024-01-01T00:00:00.000Z'

/** Rows whose sort columns tie: their order is the one the tree gives them. */
function tiedRows(): Statement[] {
  const stamp = { created_at: STAMP, updated_at: STAMP }
  const rows: Statement[] = []
  for (let p = 0; p < 30; p++) {
    const id = `tie${String(p).padStart(2, '0')}`
    rows.push(insertStatement('persons', { id, sex: p % 2 ? 'F' : 'M', ...stamp }))
    for (const [n, given] of ['Ate', 'Bauke', 'Cor'].entries()) {
      rows.push(insertStatement('names', { id: `${id}-n${n}`, person_id: id, given, surname: `Tie${p}`, is_primary: n === 0 ? 1 : 0, sort_order: 0 }))
    }
    for (const [f, type] of ['OCCU', 'BIRT', 'DEAT', 'BAPM', 'RESI'].entries()) {
      rows.push(insertStatement('facts', { id: `${id}-f${f}`, owner_type: 'person', owner_id: id, type, date_kind: 'exact', date1: `${1800 + p + f}-05-01`, ...stamp }))
    }
    if (p > 1) rows.push(insertStatement('parent_child', { id: `${id}-pc`, child_id: id, parent_id: `tie${String(p >> 1).padStart(2, '0')}` }))
  }
  return rows
}

describe('the bytes of an export read from a tree', () => {
  it('stay the same, tied rows in their order', async () => {
    let next = 0
    const model = mapGedcomToRows(parseGedcomLines(manyPersonsGedcom(300)), { now: STAMP, newId: () => `id${++next}` })
    const statements = [...IMPORT_TABLES.flatMap((table) => model.rows[table].map((row) => insertStatement(table, row))), ...tiedRows()]
    for (let at = 0; at < statements.length; at += 2000) await tree.db.executeBatch(statements.slice(at, at + 2000))
    const digests = []
    for (const version of ['5.5.1', '7.0']) {
      const { text } = await exportGedcom(tree.db, { version, now: NOW })
      digests.push(createHash('sha256').update(encodeGedcomText(text, version)).digest('hex').slice(0, 16))
    }
    expect(digests).toEqual(['5bf40b8b8c53b2c4', '3612793efa9c8af3'])
  })
})
