// Filling a fresh tree from a baseline downloaded from the hub. The blocks come
// from outside: only rows that travel are taken, each column name is checked, and
// every value must be a plain column value.
import { ownValue } from '@/shell/lib/ownValue'
import { derivedRebuildStatements } from '@/tree/derivedRows'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import type { BaselineBlock } from './baseline'
import { isSyncable, syncTables } from './syncTables'

function isSqlValue(value: unknown): value is SqlValue {
  return value === null || typeof value === 'string' || typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value))
}

function isRow(value: unknown): value is Row {
  return typeof value === 'object' && value !== null && !Array.isArray(value) && Object.values(value).every(isSqlValue)
}

function checkBlock(block: unknown): BaselineBlock {
  if (typeof block !== 'object' || block === null || Array.isArray(block)) throw new Error('the baseline holds a block that is no map of tables')
  return block as BaselineBlock
}

function rowsOf(block: BaselineBlock, table: string): Row[] {
  const rows: unknown = ownValue(block, table)
  if (rows === undefined) return []
  if (!Array.isArray(rows) || !rows.every(isRow)) throw new Error(`the baseline holds no plain rows for ${table}`)
  return rows
}

/**
 * The insert of one baseline row. The hub's `settings` replace the ones the new tree
 * was seeded with; a spelling variant the tree already holds stays once.
 */
export function baselineInsert(table: string, row: Row): Statement {
  const insert = insertStatement(table, row)
  if (table === 'settings') return { ...insert, sql: `${insert.sql} ON CONFLICT(key) DO UPDATE SET value = excluded.value` }
  if (table === 'name_variants') return { ...insert, sql: insert.sql.replace(/^INSERT /, 'INSERT OR IGNORE ') }
  return insert
}

/** One batch's statements: every row of a table before the next table's, across blocks, then the derived rows anew. */
export function baselineStatements(blocks: readonly BaselineBlock[]): Statement[] {
  const checked = blocks.map(checkBlock)
  const statements: Statement[] = [{ sql: 'PRAGMA defer_foreign_keys = ON' }]
  for (const table of syncTables) {
    for (const block of checked) {
      for (const row of rowsOf(block, table)) {
        if (isSyncable(table, row)) statements.push(baselineInsert(table, row))
      }
    }
  }
  return [...statements, ...derivedRebuildStatements()]
}
