import type { TreeDb } from '@/tree/TreeDb'
import { favoritesKey, parseFavorites } from '../favoriteList'
import { getPersonSummaries, type PersonSummary } from './personSummaries'

/** The stored favourite ids, most recently added first. */
export async function favoriteIds(db: Pick<TreeDb, 'query'>): Promise<string[]> {
  const [row] = await db.query('SELECT value FROM meta WHERE key = ?', [favoritesKey])
  return parseFavorites(row?.value)
}

/** The favourites that still exist, in stored order. */
export async function favoritePersons(db: Pick<TreeDb, 'query'>): Promise<PersonSummary[]> {
  return getPersonSummaries(db, await favoriteIds(db))
}
