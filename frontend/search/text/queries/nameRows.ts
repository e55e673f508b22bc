// Name rows as the similar-name vocabulary reads them: all of them in parts, or a few by id.
import { queryByIds } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { NameRow } from '../keptNameWords'

export type NameRowsDb = Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>

type Packed = [rowid: number, id: string, given: string | null, surname: string | null, nickname: string | null]

/** Up to `limit` name rows in storage order after the row `afterRowid` (-1 starts at the first), and the last one's rowid. */
export async function nameRowsAfter(db: NameRowsDb, afterRowid: number, limit: number): Promise<{ rows: NameRow[]; last: number }> {
  const packed = await queryPacked<Packed>(
    db,
    'r, id, given, surname, nickname',
    'FROM (SELECT rowid AS r, id, given, surname, nickname FROM names WHERE rowid > ? ORDER BY rowid LIMIT ?)',
    [afterRowid, limit],
  )
  let last = afterRowid
  const rows = packed.map(([rowid, id, given, surname, nickname]) => {
    if (rowid > last) last = rowid
    return { id, given, surname, nickname }
  })
  return { rows, last }
}

export function nameRowsWithIds(db: NameRowsDb, ids: readonly string[]): Promise<NameRow[]> {
  return queryByIds<NameRow & Row>(db, ids, (list) => `SELECT id, given, surname, nickname FROM names WHERE id IN (${list})`)
}
