import type { Command } from '@/versions/command'
import { favoritesKey, parseFavorites } from '../favoriteList'

export interface ToggleFavoriteArgs {
  personId: string
  displayName?: string
}

/** Gives true when the person became a favourite, false when taken off. */
export const toggleFavorite: Command<ToggleFavoriteArgs, boolean> = {
  type: 'person.toggleFavorite',
  label: ({ displayName }, _context, added) => `${added ? 'Favoriet toegevoegd' : 'Favoriet verwijderd'}${displayName ? `: ${displayName}` : ''}`,
  async run({ personId }, tx) {
    const row = await tx.get('meta', favoritesKey)
    const old = parseFavorites(row?.value)
    const added = !old.includes(personId)
    const value = JSON.stringify(added ? [personId, ...old] : old.filter((id) => id !== personId))
    if (row) await tx.update('meta', favoritesKey, { value })
    else tx.insert('meta', { key: favoritesKey, value })
    return added
  },
}
