// The tree's rows grouped once, so that writing is one pass over each record kind.

import { splitChain, type CityProvinceCountry } from '@/records/places/queries/placeCityProvinceCountry'
import { pathAncestors, pathSeparator } from '@/records/places/placeChain'
import { placeFormOfChain } from '../gedcom'
import { COLUMN, rowKey, text, type ExportRow, type ExportTables, type RowKey } from './exportTables'

/** Row numbers below this index an array; an array of them all would hold 8 bytes for each. */
export const INDEXED_KEYS = 1 << 24

/**
 * Values by row key. Row numbers index an array, filled without holes so the engine
 * keeps it a plain array whatever order the rows come in; text keys (rows given as
 * objects, ids of rows that are not there) and very large numbers stand in a map.
 */
export class ByKey<T> {
  private readonly numbered: (T | undefined)[] = []
  private readonly others = new Map<RowKey, T>()

  get(key: RowKey): T | undefined {
    return typeof key === 'number' && key >= 0 && key < INDEXED_KEYS ? this.numbered[key] : this.others.get(key)
  }

  set(key: RowKey, value: T): void {
    if (typeof key !== 'number' || key < 0 || key >= INDEXED_KEYS) {
      this.others.set(key, value)
      return
    }
    const numbered = this.numbered
    while (numbered.length < key) numbered.push(undefined)
    numbered[key] = value
  }
}

// Most tables are read grouped already, so a row usually joins the group of the row
// before it without a lookup; any order still groups right.

function groupBy(rows: readonly ExportRow[], column: number): ByKey<ExportRow[]> {
  const groups = new ByKey<ExportRow[]>()
  let last: RowKey | undefined
  let group: ExportRow[] = []
  for (const row of rows) {
    const at = rowKey(row[column])
    if (at !== last) {
      last = at
      const known = groups.get(at)
      if (known) group = known
      else groups.set(at, (group = []))
    }
    group.push(row)
  }
  return groups
}

/** Rows by their target's type, then its id: two plain lookups, no key text made per lookup. */
type ByTarget = Map<string, ByKey<ExportRow[]>>

function groupByTarget(rows: readonly ExportRow[], typeColumn: number, idColumn: number): ByTarget {
  const groups: ByTarget = new Map()
  let lastType: string | undefined
  let lastId: RowKey | undefined
  let ofType = new ByKey<ExportRow[]>()
  let group: ExportRow[] = []
  for (const row of rows) {
    const type = text(row[typeColumn])
    const id = rowKey(row[idColumn])
    if (type !== lastType) {
      lastType = type
      lastId = undefined
      const known = groups.get(type)
      if (known) ofType = known
      else groups.set(type, (ofType = new ByKey()))
    }
    if (id !== lastId) {
      lastId = id
      const known = ofType.get(id)
      if (known) group = known
      else ofType.set(id, (group = []))
    }
    group.push(row)
  }
  return groups
}

/** Every table's id stands in the first column. */
const ID = 0

function byId(rows: readonly ExportRow[]): ByKey<ExportRow> {
  const found = new ByKey<ExportRow>()
  for (const row of rows) found.set(rowKey(row[ID]), row)
  return found
}

// Not frozen: loops over a frozen array take a slower path.
const NONE: readonly ExportRow[] = []

export interface PlaceText {
  text: string
  latitude: number | null
  longitude: number | null
  parts: CityProvinceCountry
  /** The kinds of the places, as a FORM under PLAC; null when none has one. */
  form: string | null
}

const { facts: FACT, names: NAME, person_religions: PERSON_RELIGION, fact_participants: PARTICIPANT, parent_child: PARENT_CHILD, places: PLACE } =
  COLUMN

export class ExportIndex {
  private personRows: ByKey<ExportRow> | undefined
  readonly sourceById: ByKey<ExportRow>
  readonly mediaById: ByKey<ExportRow>
  readonly religionById: ByKey<ExportRow>
  private readonly placeById: ByKey<ExportRow>
  private readonly facts: ByTarget
  private readonly names: ByKey<ExportRow[]>
  private readonly personReligions: ByKey<ExportRow[]>
  private readonly participants: ByKey<ExportRow[]>
  private readonly citations: ByTarget
  private readonly notes: ByTarget
  private readonly mediaLinks: ByTarget
  private readonly links: ByTarget
  private readonly extensions: ByTarget
  private readonly childRows: ByKey<ExportRow[]>
  private readonly relationshipChildRows: ByKey<ExportRow[]>
  private readonly placeTexts = new ByKey<PlaceText>()

  constructor(readonly tables: ExportTables) {
    this.sourceById = byId(tables.sources)
    this.mediaById = byId(tables.media)
    this.religionById = byId(tables.religions)
    this.placeById = byId(tables.places)
    this.facts = groupByTarget(tables.facts, FACT.owner_type, FACT.owner_id)
    this.names = groupBy(tables.names, NAME.person_id)
    this.personReligions = groupBy(tables.person_religions, PERSON_RELIGION.person_id)
    this.participants = groupBy(tables.fact_participants, PARTICIPANT.fact_id)
    this.citations = groupByTarget(tables.citations, COLUMN.citations.target_type, COLUMN.citations.target_id)
    this.notes = groupByTarget(tables.notes, COLUMN.notes.target_type, COLUMN.notes.target_id)
    this.mediaLinks = groupByTarget(tables.media_links, COLUMN.media_links.target_type, COLUMN.media_links.target_id)
    this.links = groupByTarget(tables.links, COLUMN.links.target_type, COLUMN.links.target_id)
    this.extensions = groupByTarget(tables.extensions, COLUMN.extensions.target_type, COLUMN.extensions.target_id)
    this.childRows = groupBy(tables.parent_child, PARENT_CHILD.child_id)
    this.relationshipChildRows = groupBy(tables.parent_child, PARENT_CHILD.relationship_id)
  }

  /** Made on first use: only the privacy test looks persons up by id. */
  get personById(): ByKey<ExportRow> {
    return (this.personRows ??= byId(this.tables.persons))
  }

  factsOf(ownerType: string, ownerId: RowKey): readonly ExportRow[] {
    return this.facts.get(ownerType)?.get(ownerId) ?? NONE
  }

  namesOf(personId: RowKey): readonly ExportRow[] {
    return this.names.get(personId) ?? NONE
  }

  religionsOf(personId: RowKey): readonly ExportRow[] {
    return this.personReligions.get(personId) ?? NONE
  }

  participantsOf(factId: RowKey): readonly ExportRow[] {
    return this.participants.get(factId) ?? NONE
  }

  citationsOf(type: string, id: RowKey): readonly ExportRow[] {
    return this.citations.get(type)?.get(id) ?? NONE
  }

  notesOf(type: string, id: RowKey): readonly ExportRow[] {
    return this.notes.get(type)?.get(id) ?? NONE
  }

  mediaLinksOf(type: string, id: RowKey): readonly ExportRow[] {
    return this.mediaLinks.get(type)?.get(id) ?? NONE
  }

  linksOf(type: string, id: RowKey): readonly ExportRow[] {
    return this.links.get(type)?.get(id) ?? NONE
  }

  extensionsOf(type: string, id: RowKey): readonly ExportRow[] {
    return this.extensions.get(type)?.get(id) ?? NONE
  }

  /** Parent links of a child, in child order. */
  parentRowsOf(childId: RowKey): readonly ExportRow[] {
    return this.childRows.get(childId) ?? NONE
  }

  /** Parent links that belong to a relationship, in child order. */
  childRowsOf(relationshipId: RowKey): readonly ExportRow[] {
    return this.relationshipChildRows.get(relationshipId) ?? NONE
  }

  /** The place with its parents upward, at most 12 names; null for a missing place. */
  place(placeId: RowKey): PlaceText | null {
    const known = this.placeTexts.get(placeId)
    if (known) return known
    const first = this.placeById.get(placeId)
    if (!first) return null
    const chain: { name: string; type: string | null }[] = []
    for (let place: ExportRow | undefined = first; place && chain.length < pathAncestors; ) {
      chain.push({ name: text(place[PLACE.name]), type: text(place[PLACE.type]) || null })
      const parent = rowKey(place[PLACE.parent_id])
      place = parent === '' ? undefined : this.placeById.get(parent)
    }
    const coordinate = (column: number) => (typeof first[column] === 'number' ? (first[column] as number) : null)
    const written: PlaceText = {
      text: chain.map((link) => link.name).join(pathSeparator),
      latitude: coordinate(PLACE.latitude),
      longitude: coordinate(PLACE.longitude),
      parts: splitChain(chain),
      form: placeFormOfChain(chain),
    }
    this.placeTexts.set(placeId, written)
    return written
  }
}
