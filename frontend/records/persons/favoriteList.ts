// The favourite persons as the tree's meta table keeps them: a JSON array of ids, the
// most recently added first. Anything else reads as no favourites.
export const favoritesKey = 'favorite_person_ids'
export const referenceKey = 'reference_person_id'

export function parseFavorites(value: unknown): string[] {
  if (typeof value !== 'string') return []
  try {
    const parsed: unknown = JSON.parse(value)
    return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === 'string') : []
  } catch {
    return []
  }
}
