import { moveDependants } from '@/records/dependants'
import type { Command } from '@/versions/command'
import { isSelfOrAncestor } from '../placeChain'
import { unknownPlace } from './placeErrors'

export interface MergePlacesArgs {
  fromId: string
  intoId: string
}

/** Moves every use of one place onto another and removes the first. */
export const mergePlaces: Command<MergePlacesArgs, void> = {
  type: 'place.merge',
  label: () => 'Plaatsen samengevoegd',
  async run({ fromId, intoId }, tx) {
    if (fromId === intoId) throw new Error('cannot merge a place into itself')
    const [from, into] = await Promise.all([tx.get('places', fromId), tx.get('places', intoId)])
    if (!from || !into) throw unknownPlace()
    if (await isSelfOrAncestor(tx, intoId, fromId)) throw new Error('cannot merge a place into one of its own sub-places')
    const [facts, institutions, children] = await Promise.all([
      tx.query('SELECT * FROM facts WHERE place_id = ?', [fromId]),
      tx.query('SELECT * FROM institutions WHERE place_id = ?', [fromId]),
      tx.query('SELECT * FROM places WHERE parent_id = ?', [fromId]),
    ])
    tx.updateRead('facts', facts, { place_id: intoId })
    tx.updateRead('institutions', institutions, { place_id: intoId })
    tx.updateRead('places', children, { parent_id: intoId })
    // Notes, citations and files of the merged place stay with the place it became.
    await moveDependants(tx, 'place', fromId, intoId)
    await tx.delete('places', fromId)
  },
}
