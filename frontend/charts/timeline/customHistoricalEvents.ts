// The user's own historical events, kept per tree in the settings key `historical_custom`.
// They steer only this device's timeline: written past the command bus, without undo,
// and not among the settings that travel to a hub.
import { getSetting, setSetting } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import { historicalCategories, historicalEvents, type HistoricalCategory, type HistoricalEvent } from './historicalEvents'

export interface CustomHistoricalEvent extends HistoricalEvent {
  custom: true
}

const isCategory = (value: unknown): value is HistoricalCategory => historicalCategories.includes(value as HistoricalCategory)
const isYear = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value)

/** A stored entry as an event, or null for one that is not of the stored form. */
function storedEvent(value: unknown): CustomHistoricalEvent | null {
  if (typeof value !== 'object' || value === null) return null
  const { id, title, description, from, to, category } = value as Record<string, unknown>
  if (typeof id !== 'string' || typeof title !== 'string' || !isYear(from) || !isCategory(category)) return null
  return { id, title, description: typeof description === 'string' ? description : '', from, ...(isYear(to) ? { to } : {}), category, custom: true }
}

/** The stored events; none when the key is missing or not readable. */
export async function customHistoricalEvents(db: Pick<TreeDb, 'query'>): Promise<CustomHistoricalEvent[]> {
  const stored = await getSetting(db, 'historical_custom')
  if (!Array.isArray(stored)) return []
  return stored.map(storedEvent).filter((event): event is CustomHistoricalEvent => event !== null)
}

/** Stores the whole list, without regions and without the mark of a user event. */
export async function saveCustomHistoricalEvents(db: Pick<TreeDb, 'executeBatch'>, events: readonly HistoricalEvent[]): Promise<void> {
  await setSetting(
    db,
    'historical_custom',
    events.map(({ id, title, description, from, to, category }) => ({ id, title, description, from, ...(to === undefined ? {} : { to }), category })),
  )
}

export async function allHistoricalEvents(db: Pick<TreeDb, 'query'>): Promise<HistoricalEvent[]> {
  return [...historicalEvents, ...(await customHistoricalEvents(db))]
}

export interface OwnEventInput {
  title: string
  from: number | null
  to: number | null
  category: HistoricalCategory
}

/** The event the form describes, or null when it names none: an empty title or a from-year that is not above 0. */
export function ownHistoricalEvent(input: OwnEventInput, now = Date.now()): HistoricalEvent | null {
  const title = input.title.trim()
  if (!title || !isYear(input.from) || input.from <= 0) return null
  const to = isYear(input.to) && input.to > 0 && input.to >= input.from ? { to: input.to } : {}
  return { id: `custom-${now.toString(36)}`, title, description: '', from: input.from, ...to, category: input.category }
}

/** Appends one event to the stored list. */
export async function addCustomHistoricalEvent(db: Pick<TreeDb, 'query' | 'executeBatch'>, event: HistoricalEvent): Promise<void> {
  await saveCustomHistoricalEvents(db, [...(await customHistoricalEvents(db)), event])
}
