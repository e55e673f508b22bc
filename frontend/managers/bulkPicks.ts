// The choices of the offline bulk view: which candidate each place starts with, how the
// places are grouped, and what storing the picks writes.
import type { GazetteerMatch } from './placeCoordinates'

/** Place id to the index of the chosen candidate, or null for none. */
export type Picks = Map<string, number | null>

/** Picks kept from before parking win, even a null; otherwise an exact match starts chosen. */
export function initialPicks(proposals: readonly GazetteerMatch[], kept: Picks | null): Picks {
  return new Map(proposals.map((match) => [match.placeId, kept?.has(match.placeId) ? kept.get(match.placeId)! : match.status === 'exact' ? 0 : null]))
}

const groupOrder = ['ambiguous', 'none', 'exact'] as const

export function bulkGroups(proposals: readonly GazetteerMatch[]) {
  return groupOrder
    .map((status) => ({ status, matches: proposals.filter((match) => match.status === status) }))
    .filter((group) => group.matches.length > 0)
}

export function pickedItems(proposals: readonly GazetteerMatch[], picks: Picks) {
  return proposals.flatMap((match) => {
    const index = picks.get(match.placeId)
    const candidate = index == null ? undefined : match.candidates[index]
    return candidate ? [{ placeId: match.placeId, latitude: candidate.latitude, longitude: candidate.longitude, country: candidate.country }] : []
  })
}
