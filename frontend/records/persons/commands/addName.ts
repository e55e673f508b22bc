import type { Command } from '@/versions/command'
import { defaultNameType, displayNameOf, nameColumns, type NameInput } from './nameInput'

export interface AddNameArgs {
  personId: string
  name: NameInput
  makePrimary?: boolean
}

interface SiblingName {
  id: string
  is_primary: number
  sort_order: number
  [column: string]: string | number
}

export const addName: Command<AddNameArgs, string> = {
  type: 'name.add',
  label: ({ name }) => `Naam toegevoegd: ${displayNameOf(name)}`.trim(),
  async run({ personId, name, makePrimary }, tx) {
    const siblings = await tx.query<SiblingName>('SELECT id, is_primary, sort_order FROM names WHERE person_id = ? ORDER BY sort_order', [
      personId,
    ])
    // A person with names always has one primary name.
    const primary = makePrimary === true || !siblings.some((sibling) => sibling.is_primary === 1)
    if (primary) {
      for (const sibling of siblings) if (sibling.is_primary === 1) await tx.update('names', sibling.id, { is_primary: 0 })
    }
    const id = tx.newId()
    const sortOrder = siblings.length === 0 ? 0 : Math.max(...siblings.map((sibling) => sibling.sort_order)) + 1
    tx.insert('names', { id, person_id: personId, type: defaultNameType, ...nameColumns(name), is_primary: primary ? 1 : 0, sort_order: sortOrder })
    return id
  },
}
