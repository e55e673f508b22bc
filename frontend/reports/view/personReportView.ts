// The persons of one report build, read in bulk a chunk at a time, in the report's
// language, with the privacy filter applied once and the citations numbered as footnotes.
import { formatGenDate, genDateFromColumns, type GenDate } from '@/records/dates'
import { factTypeLabel } from '@/records/facts'
import { fullName, joinNameParts, listName } from '@/records/names'
import { groupBy } from '@/shell/lib/groupBy'
import { isProtected, type PrivacyRules, type VitalYear } from '@/records/privacy'
import { chunked } from '@/tree/idChunks'
import { dateLanguage, inLocale, type ReportSettings } from '../settings/reportSettings'
import { FootnoteRegistry } from './footnoteRegistry'
import { mediaFileName, plainText } from './plainText'
import { blankReportPerson, type DisplayState, type ReportFact, type ReportPerson, type ReportView } from './reportPerson'
import { fetchChunkCore, fetchChunkRows, fetchListRange, fetchTreeHangingRows, type ChunkRows, type HangingRows, type ViewParts } from './chunkRows'
import { readPlaces, treePartSize, viewChunkSize, type FactRow, type ParticipantRow, type PersonRow, type RelationshipRow, type ViewDb, type VitalRow } from './viewQueries'

type Places = Map<string, { name: string; parentId: string | null }>

const maxPlaceDepth = 8

/** How many chunks are read while the one before them is taken in (six gave the most on a 100,000-person tree). */
const chunksAhead = 6

function placePath(places: Places, placeId: string | null): string {
  const names: string[] = []
  let id = placeId
  while (id !== null && names.length < maxPlaceDepth) {
    const place = places.get(id)
    if (!place) break
    names.push(place.name)
    id = place.parentId
  }
  return names.join(', ')
}

/** One text for the values, unlike that of any other values: `null` and "null", 3 and "3" differ. */
function keyOf(...values: unknown[]): string {
  return values.map((value) => (value === null || value === undefined ? '~' : `${typeof value}${String(value).length}:${value}`)).join('')
}

/** The value `make` gives for `key`, made once per build. */
function once<T>(cache: Map<string, T>, key: string, make: () => T): T {
  let value = cache.get(key)
  if (value === undefined) {
    value = make()
    cache.set(key, value)
  }
  return value
}

/** The first four characters of `date1` when they are digits. */
function factYear(date1: string | null): number | null {
  return date1 !== null && /^\d{4}/.test(date1) ? Number(date1.slice(0, 4)) : null
}

function certaintyOf(value: unknown): number {
  return typeof value === 'number' ? value : 3
}

function sexOf(value: unknown): ReportPerson['sex'] {
  return value === 'M' || value === 'F' ? value : 'U'
}

interface Build {
  settings: ReportSettings
  now: Date
  places: Places
  language: 'nl' | 'en'
  rules: PrivacyRules
  /** Each place's path, each fact type's label and each stored date's reading, made once: most recur throughout a tree. */
  placePaths: Map<string, string>
  labels: Map<string, string>
  dates: Map<string, { date: GenDate; text: string }>
  persons: Map<string, ReportPerson>
  /** Whether facts are kept by id: a sheet hangs citations, witnesses and notes on them and meets a relationship's facts again; a list does neither. */
  keepsFacts: boolean
  /** Every fact made, once, in the order first read. */
  facts: Map<string, ReportFact>
  /** The facts first read for the chunk being read. */
  fresh: Set<string>
  /** The owner of each fact: a person, or the persons of a relationship. */
  factOwners: Map<string, string[]>
  citations: Map<string, string[]>
}

function rulesOf(settings: ReportSettings): PrivacyRules {
  const { livingWithinYears, deceasedWithinYears } = settings.privacy
  return { livingWithinYears, deceasedWithinYears: typeof deceasedWithinYears === 'number' ? deceasedWithinYears : 0 }
}

function protects(build: Build, privacy: unknown, living: unknown, facts: readonly VitalYear[]): boolean {
  if (!build.settings.privacy.enabled) return false
  const person = { privacy: typeof privacy === 'string' ? privacy : null, living: typeof living === 'number' ? living : null, facts }
  return isProtected(person, build.rules, build.now)
}

function witnessText(build: Build, row: ParticipantRow, vitals: Map<string, VitalRow[]>): string | null {
  const linked = row.person_id !== null && row.privacy !== null
  let name = linked ? joinNameParts(plainText(row.given), plainText(row.prefix), plainText(row.surname)) : ''
  if (name === '') name = plainText(row.name_text).trim() || '?'
  if (linked) {
    const facts = (vitals.get(row.person_id!) ?? []).map((fact) => ({ type: fact.type, year: factYear(fact.date1) }))
    if (protects(build, row.privacy, row.living, facts)) {
      const display = build.settings.privacy.display
      if (display === 'omit') return null
      if (display === 'label') name = inLocale(build.settings, 'Privé', 'Private')
    }
  }
  return `${name} (${plainText(row.role)})`
}

function dateOf(build: Build, row: FactRow): { date: GenDate; text: string } {
  return once(build.dates, keyOf(row.date_kind, row.date1, row.date2, row.date_text), () => {
    const date = genDateFromColumns(row)
    return { date, text: date.kind === 'none' ? '' : formatGenDate(date, build.language, build.settings.dateStyle) }
  })
}

function labelOf(build: Build, row: FactRow): string {
  const custom = typeof row.custom_type === 'string' ? plainText(row.custom_type) : null
  return once(build.labels, keyOf(row.type, custom), () => factTypeLabel(row.type, custom, build.language))
}

function makeFact(build: Build, row: FactRow): ReportFact {
  const known = build.facts.get(row.id)
  if (known) return known
  const { date, text } = dateOf(build, row)
  const fact: ReportFact = {
    id: row.id,
    type: row.type,
    label: labelOf(build, row),
    date,
    dateText: text,
    year: factYear(row.date1),
    place: row.place_id === null ? '' : once(build.placePaths, row.place_id, () => placePath(build.places, row.place_id)),
    description: plainText(row.description),
    cause: plainText(row.cause),
    certainty: certaintyOf(row.certainty),
    witnesses: [],
    notes: [],
    noteTexts: [],
  }
  if (build.keepsFacts) {
    build.facts.set(row.id, fact)
    build.fresh.add(row.id)
  }
  return fact
}

function newPerson(row: PersonRow): ReportPerson {
  const parts = { title: plainText(row.title), given: plainText(row.given), prefix: plainText(row.prefix), surname: plainText(row.surname), suffix: plainText(row.suffix) }
  return {
    ...blankReportPerson(row.id),
    sex: sexOf(row.sex),
    name: fullName(parts) || '?',
    listName: listName(parts) || '?',
    surname: joinNameParts(parts.prefix, parts.surname),
    given: parts.given.trim(),
  }
}

function addPersonFacts(build: Build, rows: readonly FactRow[]): void {
  for (const row of rows) {
    const person = build.persons.get(row.owner_id)
    if (!person) continue
    const fact = makeFact(build, row)
    person.facts.push(fact)
    if (build.keepsFacts) build.factOwners.set(fact.id, [person.id])
    // A dateless birth before a dated one leaves the dated one's date and place.
    if (fact.type === 'BIRT' && person.birth.kind === 'none') {
      person.birth = fact.date
      person.birthPlace = fact.place
    }
    if (fact.type === 'DEAT' && person.death.kind === 'none') person.death = fact.date
  }
}

function addPartners(build: Build, chunkIds: ReadonlySet<string>, relationships: readonly RelationshipRow[], facts: readonly FactRow[]): void {
  const factsOf = groupBy(facts, (row) => row.owner_id)
  for (const row of relationships) {
    const relationFacts = (factsOf.get(row.id) ?? []).map((fact) => makeFact(build, fact))
    const members = [row.person1_id, row.person2_id].filter((id): id is string => id !== null)
    for (const fact of relationFacts) build.factOwners.set(fact.id, members)
    for (const [self, other] of [[row.person1_id, row.person2_id], [row.person2_id, row.person1_id]] as const) {
      // A relationship read again for a later chunk is given only to that chunk's person.
      if (self === null || !chunkIds.has(self)) continue
      build.persons.get(self)?.partners.push({ relationshipId: row.id, partnerId: other, type: plainText(row.type), facts: relationFacts })
    }
  }
}

function addFactRows(build: Build, rows: HangingRows): void {
  // Facts read before, for a relationship of an earlier chunk, have their rows already.
  const fresh = (factId: string) => build.fresh.has(factId)
  for (const [factId, list] of groupBy(rows.citations, (row) => row.target_id)) {
    if (fresh(factId)) build.citations.set(factId, list.map((row) => [plainText(row.title), plainText(row.page)].filter((part) => part !== '').join(', ')))
  }
  const vitals = groupBy(rows.participantVitals, (row) => row.owner_id)
  for (const row of rows.participants) {
    if (!fresh(row.fact_id)) continue
    const text = witnessText(build, row, vitals)
    if (text !== null) build.facts.get(row.fact_id)!.witnesses.push(text)
  }
  for (const row of rows.factNotes) if (fresh(row.target_id)) build.facts.get(row.target_id)!.noteTexts.push(plainText(row.text))
}

/** The rows that hang from the facts and persons read so far. */
function addHangingRows(build: Build, rows: HangingRows): void {
  addFactRows(build, rows)
  for (const row of rows.personNotes) build.persons.get(row.target_id)?.noteTexts.push(plainText(row.text))
  for (const row of rows.portraits) {
    const person = build.persons.get(row.target_id)
    if (person) person.portrait = mediaFileName(row.file_name)
  }
}

function addChunk(build: Build, rows: ChunkRows): void {
  const chunkIds = new Set<string>()
  for (const row of rows.persons) {
    build.persons.set(row.id, newPerson(row))
    chunkIds.add(row.id)
  }
  build.fresh.clear()
  addPersonFacts(build, rows.personFacts)
  addPartners(build, chunkIds, rows.relationships, rows.relationshipFacts)
  addHangingRows(build, rows)
  for (const row of rows.persons) {
    const person = build.persons.get(row.id)!
    if (protects(build, row.privacy, row.living, person.facts)) person.hidden = build.settings.privacy.display as DisplayState
  }
}

/** Only facts some report shows cite their sources, so no footnote names a source of a protected person's fact. */
function citeShownFacts(build: Build, footnotes: FootnoteRegistry): void {
  for (const [factId, fact] of build.facts) {
    const texts = build.citations.get(factId)
    if (!texts) continue
    const owners = build.factOwners.get(factId) ?? []
    if (!owners.some((id) => build.persons.get(id)?.hidden === 'none')) continue
    fact.notes = texts.map((text) => footnotes.cite(text))
  }
}

/**
 * The view made of the rows each read gives, in order; reads go out `chunksAhead` before
 * they are taken in. `hanging`: the rows that hang from every fact and person of the tree,
 * read beside the chunks' reads and taken in after them.
 */
async function viewOfReads(
  db: ViewDb,
  reads: readonly (() => Promise<ChunkRows>)[],
  settings: ReportSettings,
  now: Date,
  parts: ViewParts,
  hanging?: () => Promise<HangingRows>,
): Promise<ReportView> {
  const places: Places = new Map()
  for (const row of await readPlaces(db)) places.set(row.id, { name: plainText(row.name), parentId: row.parent_id })
  const build: Build = {
    settings,
    now,
    places,
    language: dateLanguage(settings),
    rules: rulesOf(settings),
    placePaths: new Map(),
    labels: new Map(),
    dates: new Map(),
    persons: new Map(),
    keepsFacts: parts === 'sheet',
    facts: new Map(),
    fresh: new Set(),
    factOwners: new Map(),
    citations: new Map(),
  }
  const fetch = <T>(read: () => Promise<T>) => {
    const rows = read()
    // A failure ends the build at its own chunk; the reads already sent for later ones are let go quietly.
    rows.catch(() => undefined)
    return rows
  }
  const hangingRows = hanging ? fetch(hanging) : null
  const fetching = reads.slice(0, chunksAhead).map(fetch)
  for (let at = 0; at < reads.length; at++) {
    const next = reads[at + chunksAhead]
    if (next) fetching.push(fetch(next))
    addChunk(build, await fetching[at])
  }
  if (hangingRows) {
    build.fresh = new Set(build.facts.keys())
    addHangingRows(build, await hangingRows)
  }
  const footnotes = new FootnoteRegistry()
  citeShownFacts(build, footnotes)
  return { persons: build.persons, footnotes, settings }
}

/**
 * Ids may repeat and may name persons that do not exist; those are simply absent. A "list"
 * view has each person's name, vital facts and display state, and no relations, notes,
 * portraits or footnotes.
 */
export function personReportView(db: ViewDb, personIds: readonly string[], settings: ReportSettings, now: Date, parts: ViewParts = 'sheet'): Promise<ReportView> {
  const chunks = chunked([...new Set(personIds)], viewChunkSize)
  return viewOfReads(db, chunks.map((chunk) => () => fetchChunkRows(db, chunk, settings.privacy.enabled, parts)), settings, now, parts)
}

/**
 * Every person of the tree, in id order. What depends on which persons are read together
 * (the order facts are first read in, which numbers the footnotes, and the order of equal
 * relationships) is read in the chunks of `personReportView`; what hangs from one fact or
 * person, and a list view, which has nothing else, are read for the whole tree at once.
 */
export async function reportViewOfAll(db: ViewDb, settings: ReportSettings, now: Date, parts: ViewParts = 'sheet'): Promise<ReportView> {
  const ids = (await db.query<{ id: string }>('SELECT id FROM persons WHERE id IS NOT NULL ORDER BY id')).map((row) => row.id)
  if (parts === 'sheet') {
    const chunks = chunked(ids, viewChunkSize).map((chunk) => () => fetchChunkCore(db, chunk))
    return viewOfReads(db, chunks, settings, now, parts, () => fetchTreeHangingRows(db, settings.privacy.enabled))
  }
  const ranges = chunked(ids, treePartSize).map((part) => [part[0], part[part.length - 1]] as const)
  return viewOfReads(db, ranges.map(([first, last]) => () => fetchListRange(db, first, last)), settings, now, parts)
}
