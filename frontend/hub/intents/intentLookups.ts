// What several intents look up before their command runs: the place a name stands
// for, and the family a new or linked child belongs to.
import { createPlace } from '@/records/places/commands/createPlace'
import { relationshipBetween } from '@/records/relationships/familyLinks'
import type { CommandTx } from '@/versions/CommandTx'

/** Undefined leaves the place alone, null clears it. */
export async function placeForIntent(tx: CommandTx, placeId: unknown, placeName: unknown): Promise<string | null | undefined> {
  if (typeof placeId === 'string') return placeId
  if (placeName === undefined) return placeId === null ? null : undefined
  if (typeof placeName !== 'string' || placeName.trim() === '') return null
  const name = placeName.trim()
  // SQLite's lower() knows only ASCII, and names hold accents.
  const wanted = name.toLowerCase()
  const places = await tx.query<{ id: string; name: string }>('SELECT id, name FROM places ORDER BY id')
  return places.find((place) => place.name.toLowerCase() === wanted)?.id ?? createPlace.run({ name }, tx)
}

export async function relationshipForChild(tx: CommandTx, personId: string, relationshipId: unknown, partnerId: unknown): Promise<string | null> {
  if (typeof relationshipId === 'string') {
    const couple = await tx.get('relationships', relationshipId)
    if (!couple || (couple.person1_id !== personId && couple.person2_id !== personId)) throw new Error('that family does not belong to this person')
    return relationshipId
  }
  if (typeof partnerId !== 'string') return null
  const found = await relationshipBetween(tx, personId, partnerId)
  if (found === null) throw new Error('no relationship with that partner')
  return found
}
