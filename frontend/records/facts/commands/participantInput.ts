// The fields of a participant as editors hand them over; only present ones are written.
import { optionalTextColumns } from '@/records/textFields'
import type { Row } from '@/tree/sql'
import { referenceOrNull } from './factInput'

export interface ParticipantInput {
  personId?: string | null
  nameText?: string | null
  role?: string
  relationText?: string | null
  ageText?: string | null
  note?: string | null
}

export function participantColumns(input: ParticipantInput): Row {
  const row = optionalTextColumns(input, { nameText: 'name_text', relationText: 'relation_text', ageText: 'age_text', note: 'note' })
  if (input.personId !== undefined) row.person_id = referenceOrNull(input.personId)
  if (input.role !== undefined) row.role = input.role
  return row
}

/** A participant is somebody: a person of the tree or at least a name. */
export function checkSomebody(row: Row): void {
  if (row.person_id == null && row.name_text == null) throw new Error('a participant needs a person or a name')
}

export const participantLabel = 'Getuige'
