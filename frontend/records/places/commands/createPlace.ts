import type { Command } from '@/versions/command'
import { blankPlaceName, unknownPlace } from './placeErrors'

export interface CreatePlaceArgs {
  name: string
  parentId?: string | null
  type?: string | null
}

export const createPlace: Command<CreatePlaceArgs, string> = {
  type: 'place.create',
  label: ({ name }) => `Plaats toegevoegd: ${name.trim()}`,
  async run({ name, parentId, type }, tx) {
    const trimmed = name.trim()
    if (trimmed === '') throw blankPlaceName()
    if (parentId && !(await tx.get('places', parentId))) throw unknownPlace()
    const id = tx.newId()
    tx.insert('places', { id, name: trimmed, parent_id: parentId || null, type: type || null })
    return id
  },
}
