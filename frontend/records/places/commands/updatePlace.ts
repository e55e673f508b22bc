import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'
import { isSelfOrAncestor } from '../placeChain'
import { blankPlaceName, unknownPlace } from './placeErrors'

export interface PlacePatch {
  name?: string
  parentId?: string | null
  type?: string | null
  sortAs?: string | null
}

export interface UpdatePlaceArgs {
  id: string
  patch: PlacePatch
}

export const updatePlace: Command<UpdatePlaceArgs, void> = {
  type: 'place.update',
  label({ patch }) {
    const name = patch.name?.trim()
    return name ? `Plaats gewijzigd: ${name}` : 'Plaats gewijzigd'
  },
  async run({ id, patch }, tx) {
    const columns: Row = {}
    if (patch.name !== undefined) {
      columns.name = patch.name.trim()
      if (columns.name === '') throw blankPlaceName()
    }
    if (patch.parentId !== undefined) {
      const parentId = patch.parentId || null
      // No place may end up among its own ancestors: readers walk the chain upward.
      if (parentId !== null) {
        if (!(await tx.get('places', parentId))) throw unknownPlace()
        if (await isSelfOrAncestor(tx, parentId, id)) throw new Error('a place cannot lie within itself or one of its own sub-places')
      }
      columns.parent_id = parentId
    }
    if (patch.type !== undefined) columns.type = patch.type || null
    if (patch.sortAs !== undefined) columns.sort_as = patch.sortAs
    await tx.update('places', id, columns)
  },
}
