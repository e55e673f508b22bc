// Who is protected in one tree at one moment, and the name forms by which free text
// may mention them.
import { displayName, type NameParts } from '@/records/names'
import { normaliseForm } from './formMatcher'
import { nameForms, participantNameForm } from './protectedNameForms'

export interface ProtectionRegistry {
  readonly protectedIds: ReadonlySet<string>
  /** Normalised name form to the protected person it names; of two persons sharing a form the later one wins. */
  readonly forms: ReadonlyMap<string, string>
  /** Display name of each protected person's first name row. */
  readonly names: ReadonlyMap<string, string>
  /** The full dates (yyyy-mm-dd) of the protected persons' own facts and of their couples' facts. */
  readonly dates?: ReadonlySet<string>
  /** Per protected person, the names of the places of those facts. */
  readonly places?: ReadonlyMap<string, readonly string[]>
}

export interface RegistryNameRow extends NameParts {
  person_id: string
}

export interface RegistryParticipantRow {
  person_id: string
  name_text: string | null
}

/** A fact of a protected person: its dates as stored and the name of its place. */
export interface RegistryFactRow {
  person_id: string
  date1: string | null
  date2: string | null
  place_name: string | null
}

export function emptyProtectionRegistry(): ProtectionRegistry {
  return { protectedIds: new Set(), forms: new Map(), names: new Map(), dates: new Set(), places: new Map() }
}

const fullDate = /^\d{4}-\d{2}-\d{2}$/

/**
 * The registry from the protected ids, their name rows (each person's preferred name
 * first) and the records that name them; rows of other persons are passed over.
 */
export function protectionRegistryOf(
  protectedIds: ReadonlySet<string>,
  nameRows: Iterable<RegistryNameRow>,
  participantRows: Iterable<RegistryParticipantRow>,
  factRows: Iterable<RegistryFactRow> = [],
): ProtectionRegistry {
  const forms = new Map<string, string>()
  const names = new Map<string, string>()
  for (const row of nameRows) {
    if (!protectedIds.has(row.person_id)) continue
    if (!names.has(row.person_id)) names.set(row.person_id, displayName(row))
    for (const form of nameForms(row)) forms.set(normaliseForm(form), row.person_id)
  }
  for (const row of participantRows) {
    const form = participantNameForm(row.name_text)
    if (form && protectedIds.has(row.person_id)) forms.set(normaliseForm(form), row.person_id)
  }
  const dates = new Set<string>()
  const places = new Map<string, string[]>()
  for (const row of factRows) {
    if (!protectedIds.has(row.person_id)) continue
    for (const date of [row.date1, row.date2]) if (date && fullDate.test(date)) dates.add(date)
    const place = row.place_name?.trim()
    if (!place) continue
    const own = places.get(row.person_id) ?? []
    if (!own.includes(place)) own.push(place)
    places.set(row.person_id, own)
  }
  return { protectedIds, forms, names, dates, places }
}
