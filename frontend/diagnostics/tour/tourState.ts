// What the tour keeps in local storage: when the complete tour was first finished or
// stopped, and the parts gone through. Anything unreadable reads as a first run.

export const tourStateKey = 'verdalin.tour.v1'

export interface TourState {
  completedAt?: string
  skippedAt?: string
  seenParts: string[]
}

export function readTourState(): TourState {
  let stored: unknown
  try {
    stored = JSON.parse(localStorage.getItem(tourStateKey) ?? 'null')
  } catch {
    return { seenParts: [] }
  }
  if (!stored || typeof stored !== 'object' || Array.isArray(stored)) return { seenParts: [] }
  const { completedAt, skippedAt, seenParts } = stored as Record<string, unknown>
  return {
    ...(typeof completedAt === 'string' ? { completedAt } : {}),
    ...(typeof skippedAt === 'string' ? { skippedAt } : {}),
    seenParts: Array.isArray(seenParts) ? seenParts.filter((id): id is string => typeof id === 'string') : [],
  }
}

export function saveTourState(state: TourState): void {
  try {
    localStorage.setItem(tourStateKey, JSON.stringify(state))
  } catch {
    // full or switched off: the progress lives for this run only
  }
}
