// Brings a tree up to the newest schema, one batch per pending migration.
import type { Statement } from '../sql'
import type { TreeDb } from '../TreeDb'
import { schemaMigrations, type SchemaMigration } from './migrations'
import { splitSqlStatements } from './splitSql'
import { readSchemaVersion } from './version'
import { writeDirectly } from '../directWrites'

export interface MigrateOptions {
  migrations?: readonly SchemaMigration[]
  /** The current time as a Timestamp. */
  now?: () => string
  appVersion?: string
}

export const preMigrationLabel = 'Voor migratie naar v'

function schemaVersionUpsert(version: number): Statement {
  return {
    sql: 'INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value',
    params: ['schema_version', String(version)],
  }
}

// The snapshot id is not a record id: it comes from SQLite, inside the batch.
function preMigrationSnapshot(firstVersion: number, now: string, appVersion: string | undefined): Statement {
  return {
    sql:
      'INSERT INTO snapshots (id, branch_id, label, kind, last_seq, created_at, app_version) ' +
      'SELECT lower(hex(randomblob(16))), ?, ?, ?, MAX(seq), ?, ? FROM changes',
    params: ['main', `${preMigrationLabel}${firstVersion}`, 'pre_migration', now, appVersion ?? null],
  }
}

function migrationStatements(migration: SchemaMigration): Statement[] {
  return [...splitSqlStatements(migration.sql).map((sql) => ({ sql })), schemaVersionUpsert(migration.version)]
}

/**
 * A new tree's whole schema, to go at the head of its first batch: one round trip and
 * one transaction instead of one per migration. Gives the statements and the versions.
 */
export function newTreeSchema(migrations: readonly SchemaMigration[] = schemaMigrations): { statements: Statement[]; versions: number[] } {
  const ordered = [...migrations].sort((a, b) => a.version - b.version)
  return { statements: ordered.flatMap(migrationStatements), versions: ordered.map((migration) => migration.version) }
}

async function hasChanges(db: Pick<TreeDb, 'query'>): Promise<boolean> {
  const rows = await db.query('SELECT count(*) AS n FROM changes')
  return Number(rows[0]?.n ?? 0) > 0
}

/** Applies the pending migrations in order; gives the versions applied. A failure stops the run. */
export async function migrateSchema(
  db: Pick<TreeDb, 'query' | 'executeBatch'>,
  options: MigrateOptions = {},
): Promise<number[]> {
  const migrations = options.migrations ?? schemaMigrations
  const now = options.now ?? (() => new Date().toISOString())
  const current = await readSchemaVersion(db)
  const pending = migrations.filter((m) => m.version > current).sort((a, b) => a.version - b.version)
  const applied: number[] = []
  for (const migration of pending) {
    const statements: Statement[] = []
    if (applied.length === 0 && current > 0 && (await hasChanges(db))) {
      statements.push(preMigrationSnapshot(migration.version, now(), options.appVersion))
    }
    statements.push(...migrationStatements(migration))
    await writeDirectly(db, 'schema', statements)
    applied.push(migration.version)
  }
  return applied
}
