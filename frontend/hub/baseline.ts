// The whole syncable content of a tree, once, in blocks of bounded size: what the
// hub receives when a tree is linked. Tables come parent first, so a reader that
// loads the blocks in order meets parents before the rows that point at them.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { isSyncable, syncTables } from './syncTables'
import { jsonByteSize } from './wireSize'

/** Table name to its rows, each with every column of the table. */
export type BaselineBlock = Record<string, Row[]>

/** Where the next block goes on: a table of the baseline order, and the last storage row number handled in it. */
export interface BlockCursor {
  t: number
  r: number
}

export interface BuiltBlock {
  tables: BaselineBlock
  next: BlockCursor | null
}

const baselineBlockBytes = 4 * 1024 * 1024
const baselineReadRows = 500

// Quoted with a blank so it can never be one of the table's own columns.
const rowNumberColumn = 'storage row'

function readSql(table: string): string {
  return `SELECT *, rowid AS "${rowNumberColumn}" FROM ${table} WHERE rowid > ? ORDER BY rowid LIMIT ${baselineReadRows}`
}

/** The first row of a block is always taken, so a row above the limit makes a block of its own. */
export async function buildBaselineBlock(db: Pick<TreeDb, 'query'>, cursor: BlockCursor | null): Promise<BuiltBlock> {
  const tables: BaselineBlock = {}
  let bytes = 0
  let taken = 0
  let { t, r } = cursor ?? { t: 0, r: 0 }
  while (t < syncTables.length) {
    const table = syncTables[t]
    const read = await db.query(readSql(table), [r])
    if (read.length === 0) {
      t += 1
      r = 0
      continue
    }
    for (const stored of read) {
      const { [rowNumberColumn]: rowNumber, ...row } = stored
      if (isSyncable(table, row)) {
        const size = jsonByteSize(row)
        if (taken > 0 && bytes + size > baselineBlockBytes) return { tables, next: { t, r } }
        tables[table] ??= []
        tables[table].push(row)
        bytes += size
        taken += 1
      }
      r = Number(rowNumber)
    }
  }
  return { tables, next: null }
}

/** Every non-empty block, in order. */
export async function buildBaseline(db: Pick<TreeDb, 'query'>): Promise<BaselineBlock[]> {
  const blocks: BaselineBlock[] = []
  let cursor: BlockCursor | null = null
  do {
    const built: BuiltBlock = await buildBaselineBlock(db, cursor)
    if (Object.keys(built.tables).length > 0) blocks.push(built.tables)
    cursor = built.next
  } while (cursor !== null)
  return blocks
}
