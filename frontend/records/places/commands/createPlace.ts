import type { Command } from '@/versions/command'
import { blankPlaceName } from './placeErrors'

export interface CreatePlaceArgs {
  name: string
  parentId?: string | null
  type?: string | null
}

export const createPlace: Command<CreatePlaceArgs, string> = {
  type: 'place.create',
  label: ({ name }) => `Plaats toegevoegd: ${name.trim()}`,
  run({ name, parentId, type }, tx) {
    const trimmed = name.trim()
    if (trimmed === '') throw blankPlaceName()
    const id = tx.newId()
    tx.insert('places', { id, name: trimmed, parent_id: parentId || null, type: type || null })
    return id
  },
}
