// Name rows as the similar-name vocabulary reads them: all of them in parts, or a few by id.
import { chunked, placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import type { NameRow } from '../keptNameWords'

export type NameRowsDb = Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>

const columns = 'id, given, surname, nickname'

/** Up to `limit` name rows in storage order after the row `afterRowid` (-1 starts at the first), and the last one's rowid. */
export async function nameRowsAfter(db: NameRowsDb, afterRowid: number, limit: number): Promise<{ rows: NameRow[]; last: number }> {
  const rows = await queryPacked<[id: string, given: string | null, surname: string | null, nickname: string | null, rowid: number]>(
    db,
    `${columns}, r`,
    `FROM (SELECT rowid AS r, ${columns} FROM names WHERE rowid > ? ORDER BY rowid LIMIT ?)`,
    [afterRowid, limit],
  )
  let last = afterRowid
  for (const row of rows) if (row[4] > last) last = row[4]
  return { rows, last }
}

export async function nameRowsWithIds(db: NameRowsDb, ids: readonly string[]): Promise<NameRow[]> {
  const rows: NameRow[] = []
  for (const part of chunked(ids)) rows.push(...(await queryPacked<NameRow>(db, columns, `FROM names WHERE id IN (${placeholderList(part.length)})`, part)))
  return rows
}
