import { hasNameParts } from '@/records/names'
import type { Command } from '@/versions/command'
import { defaultNameType, displayNameOf, nameColumns, namePartsOf, type NameInput } from './nameInput'

export interface CreatePersonArgs {
  id?: string
  sex?: string
  living?: boolean | null
  name?: NameInput
}

export const createPerson: Command<CreatePersonArgs, string> = {
  type: 'person.create',
  label({ name }) {
    const shown = name ? displayNameOf(name) : ''
    return shown === '' ? 'Persoon toegevoegd' : `Persoon toegevoegd: ${shown}`
  },
  run({ id, sex, living, name }, tx) {
    const personId = id ?? tx.newId()
    tx.insert('persons', { id: personId, sex: sex ?? 'U', living: living == null ? null : living ? 1 : 0 })
    // A name with only a nickname or patronymic says too little to be kept.
    if (name && hasNameParts(namePartsOf(name))) {
      tx.insert('names', { id: tx.newId(), person_id: personId, type: defaultNameType, ...nameColumns(name), is_primary: 1, sort_order: 0 })
    }
    return personId
  },
}
