// The tree's rows grouped once, so that writing is one pass over each record kind.

import { splitChain, type CityProvinceCountry } from '@/records/places/queries/placeCityProvinceCountry'
import { pathAncestors, pathSeparator } from '@/records/places/placeChain'
import { text, type ExportRow, type ExportTables } from './exportTables'

function groupBy(rows: readonly ExportRow[], key: (row: ExportRow) => string): Map<string, ExportRow[]> {
  const groups = new Map<string, ExportRow[]>()
  for (const row of rows) {
    const at = key(row)
    const group = groups.get(at)
    if (group) group.push(row)
    else groups.set(at, [row])
  }
  return groups
}

/** Rows by their target's type, then its id: two plain lookups, no key text made per lookup. */
type ByTarget = Map<string, Map<string, ExportRow[]>>

function groupByTarget(rows: readonly ExportRow[], typeColumn = 'target_type', idColumn = 'target_id'): ByTarget {
  const groups: ByTarget = new Map()
  for (const row of rows) {
    const type = text(row, typeColumn)
    let ofType = groups.get(type)
    if (!ofType) groups.set(type, (ofType = new Map()))
    const id = text(row, idColumn)
    const group = ofType.get(id)
    if (group) group.push(row)
    else ofType.set(id, [row])
  }
  return groups
}

function byId(rows: readonly ExportRow[]): Map<string, ExportRow> {
  return new Map(rows.map((row) => [text(row, 'id'), row]))
}

const NONE: readonly ExportRow[] = Object.freeze([])

export interface PlaceText {
  text: string
  latitude: number | null
  longitude: number | null
  parts: CityProvinceCountry
}

export class ExportIndex {
  readonly personById: Map<string, ExportRow>
  readonly sourceById: Map<string, ExportRow>
  readonly mediaById: Map<string, ExportRow>
  readonly religionById: Map<string, ExportRow>
  private readonly placeById: Map<string, ExportRow>
  private readonly facts: ByTarget
  private readonly names: Map<string, ExportRow[]>
  private readonly personReligions: Map<string, ExportRow[]>
  private readonly participants: Map<string, ExportRow[]>
  private readonly citations: ByTarget
  private readonly notes: ByTarget
  private readonly mediaLinks: ByTarget
  private readonly links: ByTarget
  private readonly extensions: ByTarget
  private readonly childRows: Map<string, ExportRow[]>
  private readonly relationshipChildRows: Map<string, ExportRow[]>
  private readonly placeTexts = new Map<string, PlaceText>()

  constructor(readonly tables: ExportTables) {
    this.personById = byId(tables.persons)
    this.sourceById = byId(tables.sources)
    this.mediaById = byId(tables.media)
    this.religionById = byId(tables.religions)
    this.placeById = byId(tables.places)
    this.facts = groupByTarget(tables.facts, 'owner_type', 'owner_id')
    this.names = groupBy(tables.names, (row) => text(row, 'person_id'))
    this.personReligions = groupBy(tables.person_religions, (row) => text(row, 'person_id'))
    this.participants = groupBy(tables.fact_participants, (row) => text(row, 'fact_id'))
    this.citations = groupByTarget(tables.citations)
    this.notes = groupByTarget(tables.notes)
    this.mediaLinks = groupByTarget(tables.media_links)
    this.links = groupByTarget(tables.links)
    this.extensions = groupByTarget(tables.extensions)
    this.childRows = groupBy(tables.parent_child, (row) => text(row, 'child_id'))
    this.relationshipChildRows = groupBy(tables.parent_child, (row) => text(row, 'relationship_id'))
  }

  factsOf(ownerType: string, ownerId: string): readonly ExportRow[] {
    return this.facts.get(ownerType)?.get(ownerId) ?? NONE
  }

  namesOf(personId: string): readonly ExportRow[] {
    return this.names.get(personId) ?? NONE
  }

  religionsOf(personId: string): readonly ExportRow[] {
    return this.personReligions.get(personId) ?? NONE
  }

  participantsOf(factId: string): readonly ExportRow[] {
    return this.participants.get(factId) ?? NONE
  }

  citationsOf(type: string, id: string): readonly ExportRow[] {
    return this.citations.get(type)?.get(id) ?? NONE
  }

  notesOf(type: string, id: string): readonly ExportRow[] {
    return this.notes.get(type)?.get(id) ?? NONE
  }

  mediaLinksOf(type: string, id: string): readonly ExportRow[] {
    return this.mediaLinks.get(type)?.get(id) ?? NONE
  }

  linksOf(type: string, id: string): readonly ExportRow[] {
    return this.links.get(type)?.get(id) ?? NONE
  }

  extensionsOf(type: string, id: string): readonly ExportRow[] {
    return this.extensions.get(type)?.get(id) ?? NONE
  }

  /** Parent links of a child, in child order. */
  parentRowsOf(childId: string): readonly ExportRow[] {
    return this.childRows.get(childId) ?? NONE
  }

  /** Parent links that belong to a relationship, in child order. */
  childRowsOf(relationshipId: string): readonly ExportRow[] {
    return this.relationshipChildRows.get(relationshipId) ?? NONE
  }

  /** The place with its parents upward, at most 12 names; null for a missing place. */
  place(placeId: string): PlaceText | null {
    const known = this.placeTexts.get(placeId)
    if (known) return known
    const first = this.placeById.get(placeId)
    if (!first) return null
    const chain: { name: string; type: string | null }[] = []
    for (let place: ExportRow | undefined = first; place && chain.length < pathAncestors; ) {
      chain.push({ name: text(place, 'name'), type: text(place, 'type') || null })
      const parent = text(place, 'parent_id')
      place = parent === '' ? undefined : this.placeById.get(parent)
    }
    const coordinate = (column: string) => (typeof first[column] === 'number' ? (first[column] as number) : null)
    const written: PlaceText = {
      text: chain.map((link) => link.name).join(pathSeparator),
      latitude: coordinate('latitude'),
      longitude: coordinate('longitude'),
      parts: splitChain(chain),
    }
    this.placeTexts.set(placeId, written)
    return written
  }
}
