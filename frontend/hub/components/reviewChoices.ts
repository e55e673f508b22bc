// The review panel's choices: kept across reloads while a field is still listed, new
// fields on their default; and how a value reads.
import { defaultChoice, type ConflictChoice, type ConflictEntry } from '../conflicts/listConflicts'

export function carriedChoices(entries: readonly ConflictEntry[], made: Readonly<Record<string, ConflictChoice>>): Record<string, ConflictChoice> {
  const choices: Record<string, ConflictChoice> = {}
  for (const entry of entries) for (const field of entry.fields) choices[field.key] = Object.hasOwn(made, field.key) ? made[field.key]! : defaultChoice(field)
  return choices
}

/** What an apply sends: every field of the item, the hub's side where nothing was chosen. */
export function itemChoices(entry: ConflictEntry, choices: Readonly<Record<string, ConflictChoice>>): Record<string, ConflictChoice> {
  return Object.fromEntries(entry.fields.map((field) => [field.key, choices[field.key] ?? 'theirs']))
}

export function shownValue(value: unknown): string {
  if (value === null || value === undefined || value === '') return '∅'
  return typeof value === 'object' ? JSON.stringify(value) : String(value)
}
