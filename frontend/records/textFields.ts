// How commands store the optional texts they are given: trimmed, an empty text as
// NULL; an absent argument leaves its column alone.
import type { Row, SqlValue } from '@/tree/sql'

export function trimmedOrNull(value: string | null | undefined): string | null {
  const trimmed = value?.trim() ?? ''
  return trimmed === '' ? null : trimmed
}

/** The columns for the present arguments, each text trimmed (empty as NULL). */
export function optionalTextColumns<A extends object>(args: A, columns: Readonly<Partial<Record<keyof A & string, string>>>): Row {
  const row: Row = {}
  for (const [argument, column] of Object.entries(columns) as [keyof A & string, string][]) {
    const value = args[argument] as SqlValue | undefined
    if (value !== undefined) row[column] = typeof value === 'string' || value === null ? trimmedOrNull(value) : value
  }
  return row
}

/** The trimmed text of a field a record needs; refuses a blank one with the field's own message. */
export function requiredText(value: string, message: string): string {
  const trimmed = value.trim()
  if (trimmed === '') throw new Error(message)
  return trimmed
}
