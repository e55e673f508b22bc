// The writes that do not go through the command bus: no change row, no undo. Each
// names its purpose, and a purpose may write only its own tables, so a write that
// belongs in a command cannot slip past the bus under another's name.
import { schemaTables } from './schema/catalog'
import type { BatchResult, Statement } from './sql'
import { protectedTables } from './tables'
import type { TreeDb, WriteStream } from './TreeDb'

interface DirectWritePurpose {
  /** The tables whose rows it may insert, update or delete. */
  readonly tables: readonly string[]
  /** Any CREATE, DROP or ALTER. */
  readonly schema?: true
  /** Tables it may drop and make anew, with their indexes, without any other change of the schema. */
  readonly remakes?: readonly string[]
  readonly pragmas?: readonly string[]
}

/** The rows a command may write; a view of the past or a pulled command takes them back or forth. */
const commandTables = schemaTables.filter((table) => !protectedTables.has(table))

/** The rows that follow the records: the full-text index and the person list's keys. */
const derivedTables = ['search_index', 'person_list_keys', 'person_date_keys', 'person_order_keys']

/** A whole rebuild of the full-text index makes its table and its content's index anew. */
const searchIndexTables = ['search_index', 'search_index_content']

export const directWritePurposes = {
  /** Migrations, and the indexes a tree lacks or an import builds once at its end. */
  schema: { tables: ['meta', 'branches', 'snapshots', 'search_index', 'person_list_keys', 'person_date_keys', 'person_order_keys'], schema: true },
  /** A new tree's schema with its first rows: the built-in religions and variants, the default settings. */
  newTree: { tables: ['meta', 'settings', 'branches', 'search_index', 'person_list_keys', 'person_date_keys', 'person_order_keys', 'religions', 'name_variants'], schema: true },
  /** The tree's own settings and meta keys. */
  settings: { tables: ['settings', 'meta'] },
  deviceId: { tables: ['meta'] },
  /** The mark of an import under way, set with its safety copy and cleared without rows when it brings none. */
  importMark: { tables: ['meta'] },
  /** Hub bookkeeping: the change log's sync columns, the hub keys of meta, the branches' share state. */
  sync: { tables: ['changes', 'meta', 'branches'] },
  /** Commands taken in from a hub or taken back after it refused them, with the log and the derived rows following. */
  hubChanges: { tables: schemaTables, remakes: searchIndexTables, pragmas: ['defer_foreign_keys'] },
  /** A read-only copy of the tree taking back the changes after an earlier moment. */
  view: { tables: [...commandTables, ...derivedTables] },
  /** AI runs, their requests' usage and their proposals. */
  ai: { tables: ['ai_runs', 'ai_usage', 'ai_proposals'] },
  /** The rows of a direct import. */
  import: {
    tables: [
      'persons', 'names', 'places', 'religions', 'person_religions', 'sources', 'media', 'relationships', 'parent_child',
      'facts', 'fact_participants', 'citations', 'notes', 'media_links', 'todos', 'links', 'extensions',
    ],
  },
} as const satisfies Record<string, DirectWritePurpose>

export type DirectWriteName = keyof typeof directWritePurposes

type Target = { kind: 'rows' | 'schema' | 'pragma'; name: string | null }

const rowsTarget = /^\s*(?:(?:INSERT(?:\s+OR\s+[A-Z]+)?|REPLACE)\s+INTO|UPDATE(?:\s+OR\s+[A-Z]+)?|DELETE\s+FROM)\s+(\w+)/i
const schemaChange = /^\s*(?:CREATE|DROP|ALTER)\s/i
const tableOfSchemaChange =
  /^\s*(?:(?:CREATE\s+(?:VIRTUAL\s+)?|DROP\s+|ALTER\s+)TABLE\s+(?:IF\s+(?:NOT\s+)?EXISTS\s+)?(\w+)|CREATE\s+(?:UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?\w+\s+ON\s+(\w+))/i
const pragmaName = /^\s*PRAGMA\s+(\w+)/i

/** What the statement writes, read from the head of its SQL; null for a form no direct write uses. */
function targetOf(sql: string): Target | null {
  const rows = rowsTarget.exec(sql)
  if (rows) return { kind: 'rows', name: rows[1].toLowerCase() }
  if (schemaChange.test(sql)) {
    const table = tableOfSchemaChange.exec(sql)
    const name = table?.[1] ?? table?.[2]
    return { kind: 'schema', name: name ? name.toLowerCase() : null }
  }
  const pragma = pragmaName.exec(sql)
  return pragma ? { kind: 'pragma', name: pragma[1].toLowerCase() } : null
}

function allows(purpose: DirectWritePurpose, target: Target): boolean {
  if (target.name === null) return target.kind === 'schema' && purpose.schema === true
  if (target.kind === 'rows') return purpose.tables.includes(target.name)
  if (target.kind === 'pragma') return purpose.pragmas?.includes(target.name) ?? false
  return purpose.schema === true || (purpose.remakes?.includes(target.name) ?? false)
}

export class DirectWriteRefused extends Error {
  constructor(
    readonly purpose: DirectWriteName,
    readonly sql: string,
  ) {
    super(`a direct write for ${purpose} may not run: ${sql.length > 120 ? `${sql.slice(0, 120)}…` : sql}`)
    this.name = 'DirectWriteRefused'
  }
}

/** Throws before anything is sent when a statement writes outside the purpose's tables. */
export function checkDirectWrite(purpose: DirectWriteName, statements: readonly Statement[]): void {
  const allowed: DirectWritePurpose = directWritePurposes[purpose]
  for (const { sql } of statements) {
    const target = targetOf(sql)
    if (target === null || !allows(allowed, target)) throw new DirectWriteRefused(purpose, sql)
  }
}

/** Runs the statements as one transaction outside the command bus, once the purpose allows each of them. */
export async function writeDirectly(db: Pick<TreeDb, 'executeBatch'>, purpose: DirectWriteName, statements: readonly Statement[]): Promise<BatchResult[]> {
  checkDirectWrite(purpose, statements)
  return db.executeBatch(statements)
}

/** A write stream whose every batch the purpose must allow. */
export type DirectWriteStream = Pick<WriteStream, 'send' | 'close'>

export async function openDirectWriteStream(
  db: Pick<TreeDb, 'openWriteStream'>,
  purpose: DirectWriteName,
  options: { bulkFill?: boolean } = {},
): Promise<DirectWriteStream> {
  const stream = await db.openWriteStream(options)
  return {
    // The batch is sent before the first await, so batches keep the order they were given in.
    send: async (statements) => {
      checkDirectWrite(purpose, statements)
      return stream.send(statements)
    },
    close: () => stream.close(),
  }
}
