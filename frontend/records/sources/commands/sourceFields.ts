import { optionalTextColumns, requiredText } from '@/records/textFields'
import type { Row } from '@/tree/sql'

export interface SourceFields {
  title?: string
  author?: string | null
  publisher?: string | null
  abbreviation?: string | null
  repository?: string | null
  archiveRef?: string | null
  url?: string | null
  note?: string | null
}

const optionalColumns = {
  author: 'author',
  publisher: 'publisher',
  abbreviation: 'abbreviation',
  repository: 'repository',
  archiveRef: 'archive_ref',
  url: 'url',
  note: 'note',
} as const

/** The columns of the present fields; a present title must not be blank. */
export function sourceColumns(fields: SourceFields): Row {
  const row = optionalTextColumns(fields, optionalColumns)
  if (fields.title !== undefined) row.title = requiredText(fields.title, 'source title must not be empty')
  return row
}
