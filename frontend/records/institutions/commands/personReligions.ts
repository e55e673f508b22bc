import { trimmedOrNull } from '@/records/textFields'
import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'

export interface PersonReligionFields {
  religionId?: string
  fromYear?: number | null
  toYear?: number | null
  note?: string | null
}

function periodColumns(fields: PersonReligionFields): Row {
  const row: Row = {}
  if (fields.religionId !== undefined) row.religion_id = fields.religionId
  if (fields.fromYear !== undefined) row.from_year = fields.fromYear
  if (fields.toYear !== undefined) row.to_year = fields.toYear
  if (fields.note !== undefined) row.note = trimmedOrNull(fields.note)
  return row
}

export type AddPersonReligionArgs = PersonReligionFields & { personId: string; religionId: string }

export const addPersonReligion: Command<AddPersonReligionArgs, string> = {
  type: 'personReligion.add',
  label: () => 'Religie toegevoegd',
  async run({ personId, ...fields }, tx) {
    if (!(await tx.get('religions', fields.religionId))) throw new Error('unknown religion')
    const [{ top }] = await tx.query<{ top: number | null }>('SELECT MAX(sort_order) AS top FROM person_religions WHERE person_id = ?', [personId])
    const id = tx.newId()
    tx.insert('person_religions', { id, person_id: personId, sort_order: top == null ? 0 : top + 1, ...periodColumns(fields) })
    return id
  },
}

export type UpdatePersonReligionArgs = PersonReligionFields & { id: string }

/** The religion is not checked here: a period may point at one that is gone and is then no longer listed. */
export const updatePersonReligion: Command<UpdatePersonReligionArgs, void> = {
  type: 'personReligion.update',
  label: () => 'Religie gewijzigd',
  async run({ id, ...fields }, tx) {
    await tx.update('person_religions', id, periodColumns(fields))
  },
}

export const removePersonReligion: Command<{ id: string }, void> = {
  type: 'personReligion.remove',
  label: () => 'Religie verwijderd',
  async run({ id }, tx) {
    await tx.delete('person_religions', id)
  },
}
