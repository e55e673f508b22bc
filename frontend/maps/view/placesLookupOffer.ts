// The places without coordinates that the built-in gazetteer knows for certain, looked up
// once per tree while the program runs. Nothing is written here: the panel offers them and
// writes only when the user takes the offer, so no tree, linked or not, changes unasked.
import type { TreeDb } from '@/tree/TreeDb'
import type { OfflineItem } from '../commands'
import type { GazetteerClient } from '../matching/gazetteerClient'
import { matchPlacesOffline } from '../matching/matchPlacesOffline'

const looked = new WeakSet<object>()

/** The exact matches, or null when this tree was looked up before or the lookup failed. */
export async function placesToOffer(db: Pick<TreeDb, 'query'>, tree: object, gazetteer: GazetteerClient): Promise<OfflineItem[] | null> {
  if (looked.has(tree)) return null
  looked.add(tree)
  try {
    const matches = await matchPlacesOffline(db, gazetteer)
    return matches.flatMap((match) =>
      match.status === 'exact' && match.choice
        ? [{ placeId: match.placeId, latitude: match.choice.latitude, longitude: match.choice.longitude, country: match.choice.country }]
        : [],
    )
  } catch {
    return null
  }
}
