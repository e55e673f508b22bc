import { removeDependants } from '@/records/dependants'
import type { Command } from '@/versions/command'

export interface DeletePlaceArgs {
  id: string
  /** Only for the label. */
  name?: string
}

export const deletePlace: Command<DeletePlaceArgs, void> = {
  type: 'place.delete',
  label: ({ name }) => (name ? `Plaats verwijderd: ${name}` : 'Plaats verwijderd'),
  async run({ id }, tx) {
    const [uses] = await tx.query<{ n: number }>(
      'SELECT (SELECT COUNT(*) FROM facts WHERE place_id = ?) + (SELECT COUNT(*) FROM places WHERE parent_id = ?) + ' +
        '(SELECT COUNT(*) FROM institutions WHERE place_id = ?) AS n',
      [id, id, id],
    )
    if (uses.n > 0) throw new Error('place is still in use; merge it instead')
    await removeDependants(tx, 'place', [id])
    await tx.delete('places', id)
  },
}
