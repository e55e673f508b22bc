// Rows with dates for the flows of the timeline, calendar and statistics: dated facts,
// couples and parent links, written past the engine like the other prepared rows.
import type { Statement } from './treeData'

const stamp = '2026-01-01T00:00:00Z'

export const datedFact = (id: string, ownerType: string, ownerId: string, type: string, date1: string, more: { kind?: string; placeId?: string } = {}): Statement => [
  'INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
  [id, ownerType, ownerId, type, more.kind ?? 'exact', date1, more.placeId ?? null, stamp, stamp],
]

export const couple = (id: string, person1: string, person2: string): Statement => [
  'INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)',
  [id, person1, person2, stamp, stamp],
]

export const parentLink = (child: string, parent: string): Statement => [
  'INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)',
  [`${child}-${parent}`, child, parent],
]

export const sexOf = (id: string, sex: string): Statement => ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]]
