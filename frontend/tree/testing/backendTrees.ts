// Helpers for tests that run the tree code against the real back end.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { migrateSchema } from '../schema/migrate'
import { schemaMigrations } from '../schema/migrations'
import type { Row, SqlValue } from '../sql'
import type { TreeDb } from '../TreeDb'
import type { TreeHost } from '../treeHost'
import { uuidV7 } from '../uuid'

/** A new empty folder under the test user's documents. */
export function scratchFolder(home: string): string {
  const folder = join(home, 'Documents', `tree-tests-${uuidV7()}`)
  mkdirSync(folder, { recursive: true })
  return folder
}

/** Reads through `db`, remembering each statement sent, so tests can count the round trips. */
export function countingQueries(db: Pick<TreeDb, 'query'>): { db: Pick<TreeDb, 'query'>; queries: string[] } {
  const queries: string[] = []
  return {
    queries,
    db: {
      query<T extends Row = Row>(sql: string, params: SqlValue[] = []) {
        queries.push(sql)
        return db.query<T>(sql, params)
      },
    },
  }
}

/** Reads through `db`, remembering each statement answered row by row and how many rows it answered, so tests can bound the answers. */
export function measuringAnswers(db: Pick<TreeDb, 'query' | 'queryRows'>): { db: Pick<TreeDb, 'query' | 'queryRows'>; answers: { sql: string; rows: number }[] } {
  const answers: { sql: string; rows: number }[] = []
  return {
    answers,
    db: {
      query: (sql, params) => db.query(sql, params),
      async queryRows<T extends readonly SqlValue[]>(sql: string, params?: SqlValue[], options?: { trimNulls?: boolean }) {
        const rows = await db.queryRows<T>(sql, params, options)
        answers.push({ sql, rows: rows.length })
        return rows
      },
    },
  }
}

/** The host, remembering every handle it opened or created, so tests can see which were closed. */
export function recordingHost(host: TreeHost): TreeHost & { handles: TreeDb[] } {
  const handles: TreeDb[] = []
  const remember = async (made: Promise<TreeDb>) => {
    const db = await made
    handles.push(db)
    return db
  }
  return {
    ...host,
    handles,
    create: (path) => remember(host.create(path)),
    open: (path) => remember(host.open(path)),
  }
}

/** Whether the back end still knows the handle's tree id. */
export async function isOpen(db: TreeDb): Promise<boolean> {
  try {
    await db.query('SELECT 1')
    return true
  } catch (error) {
    if (String((error as Error).message).startsWith('unknown tree')) return false
    throw error
  }
}

/** A tree database left at an older schema version, as an older application made it; closed again. */
export async function treeAtVersion(host: TreeHost, path: string, version: number, setUp?: (db: TreeDb) => Promise<void>) {
  const db = await host.create(path)
  await migrateSchema(db, { migrations: schemaMigrations.filter((m) => m.version <= version) })
  await setUp?.(db)
  await host.close(db)
}

/** One change-log row as the command engine writes it. */
export function changeRow(row: { seq?: number; branch?: string; table: string; rowId: string; op: string; before?: Row; after?: Row }) {
  const values: SqlValue[] = [
    row.seq ?? null,
    row.branch ?? 'main',
    uuidV7(),
    'test.change',
    'Testwijziging',
    new Date().toISOString(),
    row.table,
    row.rowId,
    row.op,
    row.before ? JSON.stringify(row.before) : null,
    row.after ? JSON.stringify(row.after) : null,
  ]
  return {
    sql:
      'INSERT INTO changes (seq, branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
    params: values,
  }
}

export function personRow(id: string): Row {
  const now = new Date().toISOString()
  return { id, sex: 'U', created_at: now, updated_at: now }
}
