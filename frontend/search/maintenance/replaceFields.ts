// The text fields find and replace may change. Table and column names come from this
// list only: the chosen field is looked up here before any SQL is built from it.

export const replaceFields = {
  given: { table: 'names', column: 'given' },
  surname: { table: 'names', column: 'surname' },
  place: { table: 'places', column: 'name' },
  description: { table: 'facts', column: 'description' },
  note: { table: 'notes', column: 'text' },
  source: { table: 'sources', column: 'title' },
} as const satisfies Record<string, { table: string; column: string }>

export type ReplaceField = keyof typeof replaceFields

/** The fields in the order the panel offers them. */
export const replaceFieldKeys = Object.keys(replaceFields) as ReplaceField[]

export interface ReplaceTarget {
  table: string
  column: string
}

/** Where the field's values live; refuses anything that is not one of the fields. */
export function replaceTarget(field: string): ReplaceTarget {
  if (!Object.hasOwn(replaceFields, field)) throw new Error(`unknown replace field: ${field}`)
  return replaceFields[field as ReplaceField]
}
