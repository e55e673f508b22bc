// Kind `field`: one column of one row, from the value the proposal saw to a new one.
import type { SqlValue } from '@/tree/sql'
import type { ProposalApplier } from './appliers'

export interface FieldPayload {
  table: string
  id: string
  column: string
  before?: SqlValue
  value: SqlValue
}

/** The only columns a field proposal may set, per table. */
const settableColumns: Readonly<Record<string, readonly string[]>> = {
  persons: ['sex', 'living'],
  names: ['given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title'],
  facts: ['custom_type', 'description', 'cause', 'address', 'age_text'],
}

const isSqlValue = (value: unknown): value is SqlValue => value === null || ['string', 'number', 'boolean'].includes(typeof value)

function fieldPayload(payload: unknown): FieldPayload | null {
  if (typeof payload !== 'object' || payload === null) return null
  const { table, id, column, before, value } = payload as Record<string, unknown>
  if (typeof table !== 'string' || typeof id !== 'string' || typeof column !== 'string') return null
  if (!Object.hasOwn(settableColumns, table) || !settableColumns[table].includes(column)) return null
  if ((before !== undefined && !isSqlValue(before)) || !isSqlValue(value)) return null
  return { table, id, column, before, value }
}

export const fieldApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const field = fieldPayload(payload)
    if (!field) return false
    const current = await tx.get(field.table, field.id)
    if (!current) return false
    // Exact: the text "1" is not the number 1; absent and null are both null.
    return (current[field.column] ?? null) === (field.before ?? null)
  },
  async apply(_row, payload, tx) {
    const field = fieldPayload(payload)!
    await tx.update(field.table, field.id, { [field.column]: field.value })
  },
}
