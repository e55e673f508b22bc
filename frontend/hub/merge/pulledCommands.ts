// Pulled commands come from outside: before any of their names reaches SQL text or
// any of their rows reaches the cache, every command and row is checked against the
// tables that travel and the columns the tree's own schema has.
import { parseRowKey } from '@/tree/rowKeys'
import type { Row } from '@/tree/sql'
import { keyColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import type { HubCommand, HubCommandRow } from '../HubCommand'
import { isSyncable, syncTables } from '../syncTables'

/** A command as a pull brings it: with the number the hub gave it. */
export type PulledCommand = HubCommand & { hubSeq: number }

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

const operations = new Set(['insert', 'update', 'delete'])

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)
const isText = (value: unknown): value is string => typeof value === 'string'
const isScalar = (value: unknown) =>
  value === null || typeof value === 'string' || typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value))

// The message quotes what the hub sent: kept short and on one line, as it may be logged.
function refuse(commandId: unknown, problem: string): never {
  const message = `pulled command ${isText(commandId) ? commandId : '?'}: ${problem}`
  throw new PulledCommandError(message.replace(/\p{Cc}/gu, '?').slice(0, 300))
}

function keyIsWellFormed(table: string, rowId: string): boolean {
  try {
    return parseRowKey(table, rowId).every((value) => typeof value === 'string' || typeof value === 'number')
  } catch {
    return false
  }
}

function checkImage(commandId: string, table: string, columns: ReadonlySet<string>, json: unknown): Row | null {
  if (json === null || json === undefined) return null
  if (!isText(json)) refuse(commandId, `an image of ${table} is not text`)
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

function checkRow(commandId: string, value: unknown, schema: SyncColumns): HubCommandRow {
  if (!isObject(value)) refuse(commandId, 'a row is no object')
  const { table_name: table, row_id: rowId, op } = value
  const columns = isText(table) ? schema.get(table) : undefined
  if (!isText(table) || !columns || columns.size === 0) refuse(commandId, `unknown table ${String(table)}`)
  if (!isText(op) || !operations.has(op)) refuse(commandId, `unknown operation ${String(op)}`)
  if (!isText(rowId) || rowId === '') refuse(commandId, `a row of ${table} has no id`)
  if (!keyIsWellFormed(table, rowId)) refuse(commandId, `a row of ${table} has a malformed id`)
  const keyValues = parseRowKey(table, rowId)
  const keyRow: Row = Object.fromEntries(keyColumns(table).map((column, i) => [column, keyValues[i]]))
  const before = checkImage(commandId, table, columns, value.before_json)
  const after = checkImage(commandId, table, columns, value.after_json)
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
  return {
    table_name: table,
    row_id: rowId,
    op: op as HubCommandRow['op'],
    before_json: before && (value.before_json as string),
    after_json: after && (value.after_json as string),
  }
}

function checkCommand(value: unknown, schema: SyncColumns): PulledCommand {
  if (!isObject(value)) refuse(undefined, 'no object')
  const { commandId, type, label, ts, deviceId, authorId, baseHubSeq, hubSeq, rows } = value
  if (!isText(commandId) || commandId === '') refuse(commandId, 'no command id')
  if (!isText(type) || !isText(label) || !isText(ts) || !isText(deviceId)) refuse(commandId, 'type, label, time or device is not text')
  if (authorId !== null && !isText(authorId)) refuse(commandId, 'the author is not text')
  if (baseHubSeq !== null && !Number.isSafeInteger(baseHubSeq)) refuse(commandId, 'the base number is not a whole number')
  if (!Number.isSafeInteger(hubSeq) || (hubSeq as number) < 1) refuse(commandId, 'no hub number')
  if (!Array.isArray(rows)) refuse(commandId, 'no rows')
  return {
    commandId,
    type,
    label,
    ts,
    deviceId,
    authorId,
    baseHubSeq: baseHubSeq as number | null,
    hubSeq: hubSeq as number,
    rows: rows.map((row) => checkRow(commandId, row, schema)),
  }
}

/**
 * The commands with only checked names and values, or a `PulledCommandError` for the
 * first one that is not as a hub sends it: also one out of hub order or one that
 * comes twice.
 */
export function checkPulledCommands(commands: readonly unknown[], schema: SyncColumns): PulledCommand[] {
  const checked: PulledCommand[] = []
  const seen = new Set<string>()
  for (const value of commands) {
    const command = checkCommand(value, schema)
    if (seen.has(command.commandId)) refuse(command.commandId, 'comes twice')
    const previous = checked.at(-1)
    if (previous && command.hubSeq <= previous.hubSeq) refuse(command.commandId, `hub number ${command.hubSeq} is out of order`)
    seen.add(command.commandId)
    checked.push(command)
  }
  return checked
}
