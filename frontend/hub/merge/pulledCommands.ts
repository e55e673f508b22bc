// Pulled commands come from outside. The hub transport reads their shape; before any
// of their names reaches SQL text or any of their rows reaches the cache, every row is
// also checked against the tables that travel and the columns the tree's own schema
// has, and the commands against the hub's order.
import { parseRowKey } from '@/tree/rowKeys'
import type { Row } from '@/tree/sql'
import { keyColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import { isSyncable, syncTables } from '../syncTables'
import type { HubChangeRow, PulledHubCommand } from '../transport/syncWire'

export class PulledCommandError extends Error {
  override readonly name = 'PulledCommandError'
}

/** The columns of every table that travels, as the tree's schema has them. */
export type SyncColumns = ReadonlyMap<string, ReadonlySet<string>>

export async function readSyncColumns(db: Pick<TreeDb, 'query'>): Promise<SyncColumns> {
  const rows = await db.query<{ tbl: string; col: string }>(
    "SELECT m.name AS tbl, p.name AS col FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table'",
  )
  const columns = new Map<string, Set<string>>(syncTables.map((table) => [table, new Set<string>()]))
  for (const { tbl, col } of rows) columns.get(tbl)?.add(col)
  return columns
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)
const isScalar = (value: unknown) =>
  value === null || typeof value === 'string' || typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value))

// The message quotes what the hub sent: kept short and on one line, as it may be logged.
function refuse(commandId: string, problem: string): never {
  const message = `pulled command ${commandId}: ${problem}`
  throw new PulledCommandError(message.replace(/\p{Cc}/gu, '?').slice(0, 300))
}

function keyIsWellFormed(table: string, rowId: string): boolean {
  try {
    return parseRowKey(table, rowId).every((value) => typeof value === 'string' || typeof value === 'number')
  } catch {
    return false
  }
}

function checkImage(commandId: string, table: string, columns: ReadonlySet<string>, json: string | null): Row | null {
  if (json === null) return null
  let image: unknown
  try {
    image = JSON.parse(json)
  } catch {
    refuse(commandId, `an image of ${table} is not JSON`)
  }
  if (!isObject(image)) refuse(commandId, `an image of ${table} is not a row`)
  for (const [column, value] of Object.entries(image)) {
    if (!columns.has(column)) refuse(commandId, `unknown column ${table}.${column}`)
    if (!isScalar(value)) refuse(commandId, `${table}.${column} holds no plain value`)
  }
  return image as Row
}

function checkRow(commandId: string, row: HubChangeRow, schema: SyncColumns): void {
  const { table_name: table, row_id: rowId, op } = row
  const columns = schema.get(table)
  if (!columns || columns.size === 0) refuse(commandId, `unknown table ${table}`)
  if (!keyIsWellFormed(table, rowId)) refuse(commandId, `a row of ${table} has a malformed id`)
  const keyValues = parseRowKey(table, rowId)
  const keyRow: Row = Object.fromEntries(keyColumns(table).map((column, i) => [column, keyValues[i]]))
  const before = checkImage(commandId, table, columns, row.before_json)
  const after = checkImage(commandId, table, columns, row.after_json)
  if (op !== 'delete' && !after) refuse(commandId, `an ${op} of ${table} ${rowId} has no after image`)
  for (const [column, key] of Object.entries(keyRow)) {
    if (op === 'insert' && !Object.hasOwn(after!, column)) refuse(commandId, `the insert of ${table} ${rowId} has no ${column}`)
    for (const image of [before, after]) {
      if (image && Object.hasOwn(image, column) && String(image[column]) !== String(key)) {
        refuse(commandId, `the key of ${table} ${rowId} does not match its image`)
      }
    }
  }
  if (!isSyncable(table, { ...(after ?? before), ...keyRow })) refuse(commandId, `${table} ${rowId} does not travel`)
}

/**
 * Passes when every row names only what travels, with plain values and keys that
 * match their images, and the commands come in hub order, each once; else throws a
 * `PulledCommandError` for the first that does not.
 */
export function checkPulledCommands(commands: readonly PulledHubCommand[], schema: SyncColumns): void {
  const seen = new Set<string>()
  let previous: PulledHubCommand | undefined
  for (const command of commands) {
    if (seen.has(command.commandId)) refuse(command.commandId, 'comes twice')
    if (previous && command.hubSeq <= previous.hubSeq) refuse(command.commandId, `hub number ${command.hubSeq} is out of order`)
    for (const row of command.rows) checkRow(command.commandId, row, schema)
    seen.add(command.commandId)
    previous = command
  }
}
