// A name as the editors hand it over: any of the eight parts, and perhaps its type
// and certainty. Only the keys present are written.
import type { Row, SqlValue } from '@/tree/sql'
import { displayName, type NameParts } from '@/records/names'

export const nameParts = ['given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title', 'sort_as'] as const

export type NamePart = (typeof nameParts)[number]

export type NameInput = Partial<Record<NamePart, SqlValue>> & {
  type?: string
  certainty?: number
}

export const defaultNameType = 'birth'

function normalisedPart(value: SqlValue): SqlValue {
  if (typeof value !== 'string') return value
  const trimmed = value.trim()
  return trimmed === '' ? null : trimmed
}

/** The columns the input sets: parts trimmed (empty as NULL), then type and certainty when given. */
export function nameColumns(input: NameInput): Row {
  const columns: Row = {}
  for (const part of nameParts) {
    if (input[part] !== undefined) columns[part] = normalisedPart(input[part])
  }
  if (input.type !== undefined) columns.type = input.type
  if (input.certainty !== undefined) columns.certainty = input.certainty
  return columns
}

/** The display name of a stored or typed name, whatever its values hold. */
export function displayNameOf(name: Row | NameInput): string {
  const text = (part: NamePart) => (typeof name[part] === 'string' ? (name[part] as string) : null)
  const parts: NameParts = { given: text('given'), prefix: text('prefix'), surname: text('surname'), suffix: text('suffix'), title: text('title') }
  return displayName(parts)
}

/** The name parts of the input as texts, for the checks of the names module. */
export function namePartsOf(input: NameInput): NameParts {
  return Object.fromEntries(nameParts.map((part) => [part, typeof input[part] === 'string' ? input[part] : null]))
}

export function missingName(id: string): Error {
  return new Error(`name ${id} does not exist`)
}
