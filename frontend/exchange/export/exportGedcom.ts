// The open tree, or a chosen set of its persons, as the text of a GEDCOM 5.5.1 or
// 7.0 file. Reads the tree and changes nothing.

import type { FileInParts } from '@/files/fileInParts'
import { utf8Bytes } from '@/files/utf8Bytes'
import { genDateFromColumns } from '@/records/dates'
import { isProtected, type PrivacyRules } from '@/records/privacy/livingRule'
import { LONG_RUN_SLICE_MS, Pacer, runSteps, stepEnds } from '@/shell/lib/pacer'
import type { TreeDb } from '@/tree/TreeDb'
import { childLinkWordOfType, DESCRIPTION_TAG, shortFormOfMediaType, TYPE_KEPT_TAG, TYPE_REQUIRED_7, untypedFactWord } from '../gedcom'
import { GedcomWriter } from './GedcomWriter'
import { Gedcom7Lines, type WrittenRecords } from './gedcom7Lines'
import { ByKey, ExportIndex } from './exportIndex'
import { COLUMN, nonBlank, readExportTables, rowKey, text, type ExportRow, type ExportSource, type ExportTables, type RowKey } from './exportTables'
import {
  coordinate,
  EVENT_TAGS,
  gedcomDateAndTime,
  isWritableXref,
  marriageTypeWord,
  mediaTypeOf,
  momentOf,
  nameTypeCode,
  RECORDS_7,
  REGISTRATION_FACTS,
  roleCode,
  roleOfCode,
  roleOfRelation,
  sexCode,
  writtenAge,
  writtenDate,
  type WrittenDate,
} from './exportValues'
import { SourceChoice } from './sourceChoice'
import { XrefPool } from './xrefPool'

export type ExportPrivacy = 'none' | 'omit' | 'name-only'

export interface ExportOptions {
  /** Everything but "7.0" is written as 5.5.1. */
  version: string
  /** Absent: every person; an empty list: none. */
  personIds?: readonly string[]
  /** "none" (default), "omit", anything else acts as name-only. */
  privacy?: string
  media?: boolean
  witnessStyle?: string
  fileName?: string
  appVersion?: string
  now?: Date
}

export interface MediaFile {
  fileName: string
  /** As the FILE line names it, relative to the GEDCOM file. */
  path: string
}

/** What an export wrote, besides its text. */
export interface ExportSummary {
  mediaFiles: MediaFile[]
  persons: number
  families: number
  omitted: number
}

export interface ExportResult extends ExportSummary {
  /** The file's text in the parts it was written in; `text` joins them. */
  parts: readonly string[]
  readonly text: string
}

/** Text, in code units, gathered before it is sent on to the file: about 4 MB a part. */
const SENT_PART_LENGTH = 4_000_000

export const PRIVACY_NOTE = 'Persoonsgegevens verborgen (privacy)'

/** The export's own living test, whatever the tree's privacy setting says. */
export const EXPORT_PRIVACY_RULES: Readonly<PrivacyRules> = { livingWithinYears: 110, deceasedWithinYears: 0 }

/** GEDCOM 7.0 events whose payload may only be "Y" or empty. */
const Y_OR_EMPTY_7: ReadonlySet<string> = new Set([...EVENT_TAGS, 'GRAD'])

const RECORD_LINE = /^0\s+(?:(@[^@\s]+@)\s+)?(\S+)/

type Kind = 'full' | 'name'

interface WitnessEntry {
  familyXref: string
  relation: string
}

const pointer = (xref: string) => `@${xref}@`

const {
  persons: PERSON,
  names: NAME,
  relationships: RELATIONSHIP,
  parent_child: PARENT_CHILD,
  facts: FACT,
  fact_participants: PARTICIPANT,
  sources: SOURCE,
  citations: CITATION,
  media: MEDIA,
  media_links: MEDIA_LINK,
  notes: NOTE,
  links: LINK,
  religions: RELIGION,
  person_religions: PERSON_RELIGION,
  extensions: EXTENSION,
} = COLUMN

/** Every table's id stands in the first column. */
const ID = 0

const NAME_PARTS: readonly (readonly [string, number])[] = [
  ['NPFX', NAME.title], ['GIVN', NAME.given], ['NICK', NAME.nickname], ['SPFX', NAME.prefix], ['SURN', NAME.surname], ['NSFX', NAME.suffix], ['_PATR', NAME.patronymic],
]

const NO_ROWS: readonly ExportRow[] = []
const NO_WITNESS_ENTRIES: readonly WitnessEntry[] = []

function hasTag(extensions: readonly ExportRow[], tag: string): boolean {
  for (const row of extensions) if (text(row[EXTENSION.tag]) === tag) return true
  return false
}

const SOURCE_PARTS: readonly (readonly [string, number])[] = [
  ['AUTH', SOURCE.author], ['PUBL', SOURCE.publisher], ['ABBR', SOURCE.abbreviation], ['TEXT', SOURCE.note],
]

function yearOf(date1: string): number | null {
  return /^\d{4}/.test(date1) ? Number(date1.slice(0, 4)) : null
}

class GedcomExporter {
  private readonly w: GedcomWriter
  private readonly v7: boolean
  private readonly index: ExportIndex
  private readonly now: Date
  private readonly privacy: string
  private readonly media: boolean
  private readonly witn: boolean
  private readonly xrefs: XrefPool
  /** Under privacy only: every source is written otherwise. */
  private readonly sourceChoice: SourceChoice | null
  private readonly exported = new ByKey<Kind>()
  private exportedCount = 0
  /** The exported persons in the order they are written. */
  private readonly exportedPersons: { person: ExportRow; kind: Kind }[] = []
  private readonly personXref = new ByKey<string>()
  private readonly relationshipXref = new ByKey<string>()
  private readonly sourceXref = new Map<RowKey, string>()
  private readonly mediaXref = new Map<RowKey, string>()
  private readonly mediaOrder: ExportRow[] = []
  private readonly repositoryXref = new Map<string, string>()
  private readonly protectedCache = new Map<RowKey, boolean>()
  private readonly witnessEntries = new Map<RowKey, WitnessEntry[]>()
  /** Change dates by stored stamp, and in 5.5.1 the lines of each kind as written. */
  private readonly changeStamps = new Map<string, { date: string; time: string; changed?: string[]; created?: string[] }>()
  /** Written dates by kind, first part and second part. */
  private readonly writtenDates = new Map<string, Map<string, Map<string, WrittenDate | null>>>()
  private exportedRelationships: ExportRow[] = []
  /** Exported relationships with a protected partner: only their partners, children and change date are written. */
  private readonly bareFamilies = new Set<RowKey>()
  /** The exported relationships of each partner, by their sort order. */
  private readonly partnerships = new Map<RowKey, ExportRow[]>()
  private omitted = 0
  /** Identifiers of the records written, and those a stored record is written with in 7.0 instead of its own. */
  private readonly writtenIds = new Map<string, string>()
  private readonly storedRecordIds = new Map<string, string>()
  private readonly writtenRecords: WrittenRecords = {
    has: (id, tag) => this.writtenIds.get(id) === tag,
    idOf: (storedId) => this.storedRecordIds.get(storedId) ?? storedId,
  }

  constructor(
    private readonly tables: ExportTables,
    private readonly options: ExportOptions,
  ) {
    this.v7 = options.version === '7.0'
    this.w = new GedcomWriter(this.v7, this.v7 ? new Gedcom7Lines(this.writtenRecords) : null)
    this.index = new ExportIndex(tables)
    this.now = options.now ?? new Date()
    this.privacy = options.privacy ?? 'none'
    this.media = options.media ?? true
    this.witn = !this.v7 && options.witnessStyle === 'witn'
    this.xrefs = new XrefPool(this.v7)
    this.sourceChoice = this.privacy === 'none' ? null : new SourceChoice(this.index, this.media)
  }

  run(): ExportResult {
    return this.result(runSteps(this.records()))
  }

  /** The whole text, the page getting a turn now and then while it is made. */
  async runPaced(): Promise<ExportResult> {
    return this.result(await new Pacer(LONG_RUN_SLICE_MS).run(this.records()))
  }

  private result(mediaFiles: MediaFile[]): ExportResult {
    const parts = this.w.textParts()
    return {
      parts,
      get text() {
        return parts.join('')
      },
      ...this.summary(mediaFiles),
    }
  }

  /**
   * Writes into the file as it goes: each stretch of finished text is encoded and sent
   * while the next is made, and the page gets a turn now and then.
   */
  async runInto(file: Pick<FileInParts, 'write'>, partLength: number): Promise<ExportSummary> {
    const pacer = new Pacer(LONG_RUN_SLICE_MS)
    let opening = true
    const send = async (parts: readonly string[]) => {
      await file.write(encodeGedcomText(parts, this.options.version, opening))
      opening = false
    }
    const records = this.records()
    let step = records.next()
    for (let steps = 0; !step.done; steps++) {
      if (this.w.finishedLength >= partLength) await send(this.w.takeFinishedParts())
      // The clock is read every few hundred records: read after each one, it took a second over a million.
      if (stepEnds(steps) && pacer.due) await pacer.turn()
      step = records.next()
    }
    await send([...this.w.takeFinishedParts(), ...this.w.textParts()])
    return this.summary(step.value)
  }

  /** The records one by one, header first; answers the media files the records name. */
  private *records(): Generator<void, MediaFile[]> {
    this.choosePersons()
    this.chooseRelationships()
    this.giveIdentifiers()
    this.collectMarriageWitnesses()
    const submitter = this.storedSubmitter()
    this.writeHeader(submitter)
    for (const { person, kind } of this.exportedPersons) {
      this.writeIndividual(person, kind)
      yield
    }
    for (const relationship of this.exportedRelationships) {
      this.writeFamily(relationship)
      yield
    }
    for (const source of this.writtenSources()) {
      this.writeSource(source)
      yield
    }
    for (const [repository, xref] of this.repositoryXref) {
      this.w.put(0, 'REPO', '', pointer(xref))
      this.w.put(1, 'NAME', repository)
    }
    const mediaFiles = this.writeMediaRecords()
    this.writeClosing(submitter)
    return mediaFiles
  }

  private summary(mediaFiles: MediaFile[]): ExportSummary {
    return { mediaFiles, persons: this.exportedCount, families: this.exportedRelationships.length, omitted: this.omitted }
  }

  // Choosing what is written

  private isProtectedPerson(personId: RowKey): boolean {
    let known = this.protectedCache.get(personId)
    if (known === undefined) {
      const person = this.index.personById.get(personId)
      const living = person?.[PERSON.living]
      known =
        person !== undefined &&
        isProtected(
          {
            privacy: text(person[PERSON.privacy]) || null,
            living: typeof living === 'number' ? living : null,
            facts: this.index.factsOf('person', personId).map((fact) => ({ type: text(fact[FACT.type]), year: yearOf(text(fact[FACT.date1])) })),
          },
          EXPORT_PRIVACY_RULES,
          this.now,
        )
      this.protectedCache.set(personId, known)
    }
    return known
  }

  private choosePersons(): void {
    const wanted = this.options.personIds ? new Set(this.options.personIds) : null
    for (const person of this.tables.persons) {
      if (wanted && !wanted.has(text(person[PERSON.stored_id]))) continue
      const id = rowKey(person[PERSON.id])
      const kind: Kind | null = this.privacy === 'none' || !this.isProtectedPerson(id) ? 'full' : this.privacy === 'omit' ? null : 'name'
      if (kind === null) this.omitted++
      else {
        if (this.exported.get(id) === undefined) this.exportedCount++
        this.exported.set(id, kind)
        this.exportedPersons.push({ person, kind })
      }
    }
  }

  private hasExported(personId: RowKey): boolean {
    return this.exported.get(personId) !== undefined
  }

  /** A person left out because privacy protects them is not named anywhere, not even by a participant's name text. */
  private isHidden(personId: RowKey): boolean {
    return this.privacy === 'omit' && personId !== '' && !this.hasExported(personId) && this.isProtectedPerson(personId)
  }

  private chooseRelationships(): void {
    // A family without partners belongs to the whole tree, and in a scope to its exported children.
    const withoutPartners = (relationship: ExportRow) =>
      rowKey(relationship[RELATIONSHIP.person1_id]) === '' &&
      rowKey(relationship[RELATIONSHIP.person2_id]) === '' &&
      (this.options.personIds === undefined ||
        this.index.childRowsOf(rowKey(relationship[RELATIONSHIP.id])).some((row) => this.hasExported(rowKey(row[PARENT_CHILD.child_id]))))
    this.exportedRelationships = this.tables.relationships.filter(
      (relationship) =>
        this.hasExported(rowKey(relationship[RELATIONSHIP.person1_id])) || this.hasExported(rowKey(relationship[RELATIONSHIP.person2_id])) || withoutPartners(relationship),
    )
    for (const relationship of this.exportedRelationships) {
      if (this.hasProtectedPartner(relationship)) this.bareFamilies.add(rowKey(relationship[RELATIONSHIP.id]))
      for (const partner of new Set([rowKey(relationship[RELATIONSHIP.person1_id]), rowKey(relationship[RELATIONSHIP.person2_id])])) {
        let list = this.partnerships.get(partner)
        if (!list) this.partnerships.set(partner, (list = []))
        list.push(relationship)
      }
    }
    // A stable sort: relationships of the same order keep the order they were read in.
    for (const list of this.partnerships.values()) list.sort((one, other) => Number(one[RELATIONSHIP.sort_order] ?? 0) - Number(other[RELATIONSHIP.sort_order] ?? 0))
  }

  /**
   * A marriage and what is told of it belong to both partners, so privacy that reduces or
   * leaves out one of them withholds them; the partner may also stand outside the scope.
   */
  private hasProtectedPartner(relationship: ExportRow): boolean {
    return this.privacy !== 'none' && [RELATIONSHIP.person1_id, RELATIONSHIP.person2_id].some((column) => this.isProtectedPerson(rowKey(relationship[column])))
  }

  /** Every source; under privacy those a written record cites or nothing cites (see SourceChoice). */
  private writtenSources(): readonly ExportRow[] {
    if (!this.sourceChoice) return this.tables.sources
    const written = this.sourceChoice.choose(this.tables.sources, this.sourceXref, this.mediaOrder)
    const kept = new Set(written)
    // A stored 7.0 pointer to a source left out is no pointer to a record of the file.
    for (const source of this.tables.sources) if (!kept.has(source)) this.writtenIds.delete(this.sourceXref.get(rowKey(source[ID]))!)
    return written
  }

  private giveIdentifiers(): void {
    const persons = this.exportedPersons.map((each) => each.person)
    // Identifiers that records written from stored lines bring along stay theirs.
    const storedRecords = this.tables.extensions
      .filter((row) => text(row[EXTENSION.target_type]) === 'tree')
      .map((row) => RECORD_LINE.exec(text(row[EXTENSION.raw_lines])) ?? [])
      .map(([, xref, tag]) => [xref?.slice(1, -1) ?? '', tag ?? ''] as const)
    this.xrefs.reserve(storedRecords.map(([id]) => id))
    const assign = (rows: readonly ExportRow[], xrefColumn: number, letter: 'I' | 'F' | 'S', tag: string, into: { set(key: RowKey, xref: string): void }) => {
      this.xrefs.reserve(rows.map((row) => text(row[xrefColumn]).trim()))
      for (const row of rows) {
        const xref = this.xrefs.claim(text(row[xrefColumn]), letter)
        into.set(rowKey(row[ID]), xref)
        // Only 7.0 asks which records were written (its pointers to stored records): a map of every record is of no use to 5.5.1.
        if (this.v7) this.writtenIds.set(xref, tag)
      }
    }
    assign(persons, PERSON.gedcom_xref, 'I', 'INDI', this.personXref)
    assign(this.exportedRelationships, RELATIONSHIP.gedcom_xref, 'F', 'FAM', this.relationshipXref)
    assign(this.tables.sources, SOURCE.gedcom_xref, 'S', 'SOUR', this.sourceXref)
    for (const [id, tag] of storedRecords) this.giveStoredRecordId(id, tag === 'NOTE' ? 'SNOTE' : tag)
  }

  /** A stored record keeps its identifier; in 7.0 one outside its grammar is written in capitals, its other characters as "_". */
  private giveStoredRecordId(id: string, tag: string): void {
    if (id === '') return
    if (!this.v7 || isWritableXref(id, true)) {
      this.writtenIds.set(id, tag)
      return
    }
    const base = id.toUpperCase().replace(/[^A-Z0-9_]/g, '_')
    let written = base
    for (let n = 2; this.writtenIds.has(written) || written === 'VOID' || this.storedRecordIds.has(written); n++) written = `${base}_${n}`
    this.storedRecordIds.set(id, written)
    this.writtenIds.set(written, tag)
    this.xrefs.reserve([written])
  }

  private collectMarriageWitnesses(): void {
    for (const relationship of this.exportedRelationships) {
      // A witness entry would tell of a marriage whose facts are withheld.
      if (this.bareFamilies.has(rowKey(relationship[RELATIONSHIP.id]))) continue
      const familyXref = this.relationshipXref.get(rowKey(relationship[RELATIONSHIP.id]))!
      for (const fact of this.index.factsOf('relationship', rowKey(relationship[RELATIONSHIP.id]))) {
        if (text(fact[FACT.type]) !== 'MARR' || nonBlank(text(fact[FACT.custom_type]))) continue
        for (const participant of this.index.participantsOf(rowKey(fact[FACT.id]))) {
          const personId = rowKey(participant[PARTICIPANT.person_id])
          if (!this.hasExported(personId)) continue
          const relation = text(participant[PARTICIPANT.relation_text])
          let entries = this.witnessEntries.get(personId)
          if (!entries) this.witnessEntries.set(personId, (entries = []))
          entries.push({ familyXref, relation: nonBlank(relation) ? relation : 'civil' })
        }
      }
    }
    for (const entries of this.witnessEntries.values()) {
      entries.sort((one, other) => (one.familyXref < other.familyXref ? -1 : one.familyXref > other.familyXref ? 1 : 0))
    }
  }

  private storedSubmitter(): { xref: string; lines: string } | null {
    const row = this.tables.extensions.find((each) => text(each[EXTENSION.target_type]) === 'tree' && text(each[EXTENSION.tag]) === 'SUBM')
    return row ? { xref: text(row[EXTENSION.value]).replaceAll('@', ''), lines: text(row[EXTENSION.raw_lines]) } : null
  }

  // Header and closing records

  private writeHeader(submitter: { xref: string } | null): void {
    const { w } = this
    const { date, time } = gedcomDateAndTime(this.now)
    w.put(0, 'HEAD')
    w.put(1, 'SOUR', 'Verdalin')
    w.put(2, 'NAME', 'Verdalin')
    w.put(2, 'VERS', this.options.appVersion ?? '0.1.0')
    w.put(1, 'DATE', date)
    w.put(2, 'TIME', time)
    if (!this.v7) w.put(1, 'SUBM', pointer(submitter?.xref ?? 'SUBM'))
    // GEDCOM 7.0 has no file name in its header.
    if (this.options.fileName && !this.v7) w.put(1, 'FILE', this.options.fileName)
    w.put(1, 'GEDC')
    w.put(2, 'VERS', this.v7 ? '7.0' : '5.5.1')
    if (!this.v7) {
      w.put(2, 'FORM', 'LINEAGE-LINKED')
      w.put(1, 'CHAR', 'UTF-8')
    }
  }

  private writeClosing(submitter: { lines: string } | null): void {
    const { w } = this
    if (submitter) w.raw(0, submitter.lines)
    else if (!this.v7) {
      w.put(0, 'SUBM', '', '@SUBM@')
      w.put(1, 'NAME', 'Verdalin')
    }
    let submitterSeen = false
    for (const row of this.tables.extensions) {
      if (text(row[EXTENSION.target_type]) !== 'tree') continue
      if (text(row[EXTENSION.tag]) === 'SUBM' && !submitterSeen) {
        submitterSeen = true
        continue
      }
      this.writeStoredRecord(text(row[EXTENSION.raw_lines]))
    }
    w.put(0, 'TRLR')
  }

  /**
   * A record an import could not map. In 7.0 a note record becomes a shared note,
   * and lines that are no record of 7.0 are kept inside an extension record instead
   * of standing at level 0 on their own.
   */
  private writeStoredRecord(lines: string): void {
    if (!this.v7) return this.w.raw(0, lines)
    const match = RECORD_LINE.exec(lines)
    const tag = match?.[2] ?? ''
    if (tag === 'NOTE' && match?.[1]) return this.w.raw(0, lines.replace(/^(0\s+@[^@\s]+@\s+)NOTE/, '$1SNOTE'))
    if (RECORDS_7.has(tag) || tag.startsWith('_')) return this.w.raw(0, lines)
    this.w.put(0, '_UNMAPPED')
    this.w.raw(1, lines)
  }

  // Blocks under several records

  private writeNotes(level: number, type: string, id: RowKey): void {
    for (const note of this.index.notesOf(type, id)) {
      if (text(note[NOTE.field]) !== '') continue
      this.w.put(level, 'NOTE', text(note[NOTE.text]))
      this.writeExtensions(level + 1, 'note', rowKey(note[NOTE.id]))
    }
  }

  private writeCitations(level: number, type: string, id: RowKey): void {
    const { w } = this
    for (const citation of this.index.citationsOf(type, id)) {
      const sourceId = rowKey(citation[CITATION.source_id])
      const sourceXref = this.sourceXref.get(sourceId)
      if (!sourceXref) continue
      this.sourceChoice?.cite(sourceId)
      w.put(level, 'SOUR', pointer(sourceXref))
      if (nonBlank(text(citation[CITATION.page]))) w.put(level + 1, 'PAGE', text(citation[CITATION.page]))
      const quality = citation[CITATION.quality]
      if (quality !== null && quality !== undefined && (!this.v7 || ['0', '1', '2', '3'].includes(String(quality)))) {
        w.put(level + 1, 'QUAY', String(quality))
      }
      const kind = text(citation[CITATION.date_kind])
      // Citations keep no date text.
      const date = kind === 'text' || kind === '' ? null : this.storedDate(kind, text(citation[CITATION.date1]), '', '')
      if (date || nonBlank(text(citation[CITATION.text]))) {
        w.put(level + 1, 'DATA')
        if (date) w.put(level + 2, 'DATE', date.value)
        if (nonBlank(text(citation[CITATION.text]))) w.put(level + 2, 'TEXT', text(citation[CITATION.text]))
      }
      this.writeExtensions(level + 1, 'citation', rowKey(citation[CITATION.id]))
    }
  }

  private writeMediaLinks(level: number, type: string, id: RowKey): void {
    if (!this.media) return
    for (const link of this.index.mediaLinksOf(type, id)) {
      const mediaId = rowKey(link[MEDIA_LINK.media_id])
      const media = this.index.mediaById.get(mediaId)
      if (!media || text(media[MEDIA.publish]) === '0') continue
      let xref = this.mediaXref.get(mediaId)
      if (!xref) {
        this.mediaXref.set(mediaId, (xref = this.xrefs.draw('M')))
        this.mediaOrder.push(media)
      }
      this.w.put(level, this.mediaTag(media), pointer(xref))
      this.writeExtensions(level + 1, 'media_link', rowKey(link[MEDIA_LINK.id]))
    }
  }

  /** The path a media record's FILE line names: the copied file's, else the name it had. */
  private mediaPath(media: ExportRow): string {
    const fileName = text(media[MEDIA.file_name])
    return nonBlank(fileName) ? `media/${fileName}` : text(media[MEDIA.original_name])
  }

  /** A 7.0 media record must name its file; one without a path is kept as an extension, and so are the links to it. */
  private mediaTag(media: ExportRow): string {
    return this.v7 && !nonBlank(this.mediaPath(media)) ? '_OBJE' : 'OBJE'
  }

  private writeExtensions(level: number, type: string, id: RowKey): void {
    for (const row of this.index.extensionsOf(type, id)) {
      const lines = text(row[EXTENSION.raw_lines])
      this.sourceChoice?.storedLines(lines)
      this.w.raw(level, lines)
    }
  }

  // Facts and participants

  /** A date as stored in its columns, written; trees repeat the same dates many times, so each is written once. */
  private storedDate(kind: string, date1: string, date2: string, dateText: string): WrittenDate | null {
    // A text date is its text alone; any other date its two parts.
    const first = kind === 'text' ? dateText : date1
    const second = kind === 'text' ? '' : date2
    let ofKind = this.writtenDates.get(kind)
    if (!ofKind) this.writtenDates.set(kind, (ofKind = new Map()))
    let ofFirst = ofKind.get(first)
    if (!ofFirst) ofKind.set(first, (ofFirst = new Map()))
    let written = ofFirst.get(second)
    if (written === undefined) {
      written = writtenDate(genDateFromColumns({ date_kind: kind, date1, date2, date_text: dateText }), this.v7)
      ofFirst.set(second, written)
    }
    return written
  }

  private writeDate(level: number, written: { value: string; phrase: string | null }): void {
    this.w.put(level, 'DATE', written.value)
    if (written.phrase !== null) this.w.put(level + 1, 'PHRASE', written.phrase)
  }

  private writeFact(level: number, fact: ExportRow, relationship: ExportRow | null): void {
    const { w, v7 } = this
    const tag = text(fact[FACT.type])
    const factId = rowKey(fact[FACT.id])
    const description = text(fact[FACT.description])
    // A 7.0 event line carries only "Y"; its description goes into a line of its own.
    const descriptionApart = v7 && Y_OR_EMPTY_7.has(tag) && nonBlank(description)
    const start = w.lineCount
    w.put(level, tag, nonBlank(description) && !descriptionApart ? description : '')

    const customType = text(fact[FACT.custom_type])
    if (relationship && tag === 'MARR') {
      w.put(level + 1, 'TYPE', customType === 'religious' ? 'religious' : marriageTypeWord(text(relationship[RELATIONSHIP.type])))
    } else if (nonBlank(customType)) {
      w.put(level + 1, 'TYPE', customType)
      if (v7 && TYPE_REQUIRED_7.has(tag) && customType.trim() === untypedFactWord(tag)) w.put(level + 2, TYPE_KEPT_TAG, 'Y')
    }
    // An untyped one gets the fact type's own name, which the import reads back as no type.
    else if (v7 && TYPE_REQUIRED_7.has(tag)) w.put(level + 1, 'TYPE', untypedFactWord(tag))

    const dateKind = text(fact[FACT.date_kind])
    if (dateKind !== '' && dateKind !== 'none') {
      const dateText = text(fact[FACT.date_text])
      const date = this.storedDate(dateKind, text(fact[FACT.date1]), text(fact[FACT.date2]), dateText)
      // A 7.0 date keeps the phrase read with it beside its form.
      const phrase = v7 && date?.phrase === null && dateKind !== 'text' && nonBlank(dateText) ? dateText : null
      if (date) this.writeDate(level + 1, phrase === null ? date : { value: date.value, phrase })
    }

    const placeId = rowKey(fact[FACT.place_id])
    const place = placeId === '' ? null : this.index.place(placeId)
    if (placeId !== '') {
      w.put(level + 1, 'PLAC', place?.text ?? '')
      if (place?.form) w.put(level + 2, 'FORM', place.form)
      if (place && place.latitude !== null && place.longitude !== null) {
        w.put(level + 2, 'MAP')
        w.put(level + 3, 'LATI', coordinate(place.latitude, 'N', 'S'))
        w.put(level + 3, 'LONG', coordinate(place.longitude, 'E', 'W'))
      }
    }

    const address = text(fact[FACT.address])
    const postalCode = text(fact[FACT.postal_code])
    if (nonBlank(address) || nonBlank(postalCode)) {
      w.put(level + 1, 'ADDR', nonBlank(address) ? address : '')
      if (nonBlank(postalCode)) w.put(level + 2, 'POST', postalCode)
      const parts = place?.parts
      if (parts?.city) w.put(level + 2, 'CITY', parts.city)
      if (parts?.province) w.put(level + 2, 'STAE', parts.province)
      if (parts?.country) w.put(level + 2, 'CTRY', parts.country)
    }

    if (nonBlank(text(fact[FACT.cause]))) w.put(level + 1, 'CAUS', text(fact[FACT.cause]))
    if (nonBlank(text(fact[FACT.age_text]))) this.writeAge(level + 1, text(fact[FACT.age_text]))
    if (nonBlank(text(fact[FACT.time]))) w.put(level + 1, '_ALDFAER_TIME', text(fact[FACT.time]))

    for (const participant of this.index.participantsOf(factId)) {
      const movesAway = relationship
        ? tag === 'MARR' && !nonBlank(customType) && this.hasExported(rowKey(participant[PARTICIPANT.person_id]))
        : this.movesToRecord(participant, fact)
      if (!movesAway) this.writeParticipant(level + 1, participant)
    }

    if (descriptionApart) w.put(level + 1, DESCRIPTION_TAG, description)
    this.writeNotes(level + 1, 'fact', factId)
    this.writeCitations(level + 1, 'fact', factId)
    this.writeMediaLinks(level + 1, 'fact', factId)
    this.writeExtensions(level + 1, 'fact', factId)

    if (w.lineCount === start + 1 && !nonBlank(description) && EVENT_TAGS.has(tag)) w.replaceLast(`${level} ${tag} Y`)
  }

  private writeAge(level: number, age: string): void {
    const written = writtenAge(age, this.v7)
    this.w.put(level, 'AGE', written.value)
    if (written.phrase !== null) this.w.put(level + 1, 'PHRASE', written.phrase)
  }

  /** The display name of an exported person: primary name, else the first; given, prefix, surname. */
  private displayName(personId: RowKey): string {
    const names = this.index.namesOf(personId)
    const name = names.find((row) => Number(row[NAME.is_primary]) === 1) ?? names[0]
    return [NAME.given, NAME.prefix, NAME.surname]
      .map((column) => text(name?.[column]).trim())
      .filter((part) => part !== '')
      .join(' ')
  }

  /** A participant's own name text, unless it would name a person that privacy leaves out. */
  private nameText(participant: ExportRow): string {
    return this.isHidden(rowKey(participant[PARTICIPANT.person_id])) ? '' : text(participant[PARTICIPANT.name_text])
  }

  private writeParticipant(level: number, participant: ExportRow): void {
    const { w } = this
    const personId = rowKey(participant[PARTICIPANT.person_id])
    const exported = this.hasExported(personId)
    if (this.witn) {
      const name = exported ? this.displayName(personId) : this.nameText(participant)
      if (nonBlank(name)) w.put(level, '_WITN', name)
      return
    }
    if (exported) {
      w.put(level, 'ASSO', pointer(this.personXref.get(personId)!))
      this.writeRoleLines(level + 1, participant)
    } else if (nonBlank(this.nameText(participant))) {
      const name = this.nameText(participant)
      if (!this.v7) w.put(level, '_WITN', name)
      else {
        w.put(level, 'ASSO', '@VOID@')
        this.writeRoleLines(level + 1, participant)
        w.put(level + 1, 'PHRASE', name)
      }
    } else if (this.isHidden(personId)) return
    this.writeExtensions(level + 1, 'fact_participant', rowKey(participant[PARTICIPANT.id]))
  }

  private writeRoleLines(level: number, participant: ExportRow): void {
    const role = text(participant[PARTICIPANT.role])
    const relation = text(participant[PARTICIPANT.relation_text])
    if (this.v7) {
      const code = roleCode(role)
      this.w.put(level, 'ROLE', code)
      if (nonBlank(relation)) this.w.put(level + 1, 'PHRASE', relation)
      if (roleOfCode(code) !== role) this.w.put(level, '_ROLE', role)
    } else {
      const written = nonBlank(relation) ? relation : role
      this.w.put(level, 'RELA', written)
      if (roleOfRelation(written) !== role) this.w.put(level, '_ROLE', role)
    }
  }

  /** 5.5.1 with linked witnesses: a registration participant of the subject's first fact of its kind stands on the subject's record. */
  private movesToRecord(participant: ExportRow, fact: ExportRow): boolean {
    if (this.v7 || this.witn) return false
    const relation = text(participant[PARTICIPANT.relation_text]).toLowerCase()
    if (!Object.hasOwn(REGISTRATION_FACTS, relation) || !this.hasExported(rowKey(participant[PARTICIPANT.person_id]))) return false
    const first = this.firstFactOfRelation(rowKey(fact[FACT.owner_id]), relation)
    return first !== undefined && rowKey(first[FACT.id]) === rowKey(fact[FACT.id])
  }

  private firstFactOfRelation(personId: RowKey, relation: string): ExportRow | undefined {
    const { types, customEven } = REGISTRATION_FACTS[relation]
    const facts = this.index.factsOf('person', personId)
    const ofKind = (fact: ExportRow) =>
      types.includes(text(fact[FACT.type])) ||
      (customEven !== undefined && text(fact[FACT.type]) === 'EVEN' && text(fact[FACT.custom_type]).trim().toLowerCase() === customEven)
    if (relation === 'baptize') return facts.find((fact) => text(fact[FACT.type]) === 'CHR') ?? facts.find(ofKind)
    return facts.find(ofKind)
  }

  // Records

  private writeName(name: ExportRow, index: number): void {
    const { w } = this
    const prefix = text(name[NAME.prefix])
    const surname = text(name[NAME.surname])
    const fullSurname = prefix === '' ? surname : surname === '' ? prefix : `${prefix} ${surname}`
    const suffix = text(name[NAME.suffix])
    w.put(1, 'NAME', `${text(name[NAME.given])} /${fullSurname}/${nonBlank(suffix) ? ' ' + suffix : ''}`.trim())
    for (const [tag, column] of NAME_PARTS) {
      const part = text(name[column])
      if (nonBlank(part)) w.put(2, tag, part)
    }
    const type = text(name[NAME.type])
    if (type !== 'birth' || index > 0) {
      if (!this.v7) w.put(2, 'TYPE', type)
      else {
        const { code, phrase } = nameTypeCode(type)
        w.put(2, 'TYPE', code)
        if (phrase !== null) w.put(3, 'PHRASE', phrase)
      }
    }
    const id = rowKey(name[NAME.id])
    this.writeNotes(2, 'name', id)
    this.writeCitations(2, 'name', id)
    this.writeExtensions(2, 'name', id)
  }

  private writeChange(tag: 'CHAN' | '_NEW', stamp: string): void {
    // Imported rows share their stamps, so each is formatted once.
    let written = this.changeStamps.get(stamp)
    if (!written) this.changeStamps.set(stamp, (written = gedcomDateAndTime(momentOf(stamp, this.now))))
    const { date, time } = written
    if (!this.v7) {
      // Every record ends with these lines, mostly alike: in 5.5.1 they are made once for each stamp.
      const made = tag === 'CHAN' ? (written.changed ??= [`1 CHAN`, `2 DATE ${date}`, `3 TIME ${time}`]) : (written.created ??= [`1 _NEW`, '2 TYPE 1', `2 DATE ${date}`, `3 TIME ${time}`])
      return this.w.putMade(made)
    }
    this.w.put(1, tag)
    if (tag === '_NEW') this.w.put(2, 'TYPE', '1')
    this.w.put(2, 'DATE', date)
    this.w.put(3, 'TIME', time)
  }

  private writeIndividual(person: ExportRow, kind: Kind): void {
    const { w } = this
    const id = rowKey(person[PERSON.id])
    w.put(0, 'INDI', '', pointer(this.personXref.get(id)!))
    const names = this.index.namesOf(id)
    for (let i = 0; i < names.length; i++) this.writeName(names[i], i)
    if (names.length === 0) w.put(1, 'NAME', '/ /')
    w.put(1, 'SEX', sexCode(text(person[PERSON.sex]), this.v7))
    if (kind === 'name') {
      w.put(1, 'NOTE', PRIVACY_NOTE)
      // The families name this person, so the person names them back.
      this.writeFamilyLinks(id)
      this.writeChange('CHAN', text(person[PERSON.updated_at]))
      return
    }
    const facts = this.index.factsOf('person', id)
    for (const fact of facts) this.writeFact(1, fact, null)
    this.writeReligions(id)
    for (const fact of facts) {
      for (const participant of this.index.participantsOf(rowKey(fact[FACT.id]))) {
        if (!this.movesToRecord(participant, fact)) continue
        const relation = text(participant[PARTICIPANT.relation_text])
        w.put(1, 'ASSO', pointer(this.personXref.get(rowKey(participant[PARTICIPANT.person_id]))!))
        w.put(2, 'RELA', relation)
        if (roleOfRelation(relation) !== text(participant[PARTICIPANT.role])) w.put(2, '_ROLE', text(participant[PARTICIPANT.role]))
        this.writeExtensions(2, 'fact_participant', rowKey(participant[PARTICIPANT.id]))
      }
    }
    for (const entry of this.witnessEntries.get(id) ?? NO_WITNESS_ENTRIES) {
      w.put(1, '_ASSO', pointer(entry.familyXref))
      w.put(2, 'TYPE', 'FAM')
      w.put(2, 'RELA', entry.relation)
    }
    this.writeNotes(1, 'person', id)
    for (const note of this.index.notesOf('person', id)) {
      if (text(note[NOTE.field]) !== '') w.put(1, 'NOTE', `[${text(note[NOTE.field])}] ${text(note[NOTE.text])}`)
    }
    this.writeCitations(1, 'person', id)
    this.writeMediaLinks(1, 'person', id)
    // 7.0 has no web address on a person's record; the extension tag serves both versions.
    for (const link of this.index.linksOf('person', id)) w.put(1, '_WWW', text(link[LINK.url]))
    this.writeFamilyLinks(id)
    if (this.tables.referencePersonId === id) w.put(1, '_REFERENCE')
    const extensions = this.index.extensionsOf('person', id)
    this.writeExtensions(1, 'person', id)
    if (!hasTag(extensions, '_NEW')) this.writeChange('_NEW', text(person[PERSON.created_at]))
    this.writeChange('CHAN', text(person[PERSON.updated_at]))
  }

  /** FAMC to each exported family the person is a child of, FAMS to each they are a partner in. */
  private writeFamilyLinks(personId: RowKey): void {
    const { w } = this
    const parentRows = this.index.parentRowsOf(personId)
    for (let i = 0; i < parentRows.length; i++) {
      const relationshipId = rowKey(parentRows[i][PARENT_CHILD.relationship_id])
      const xref = this.relationshipXref.get(relationshipId)
      // Both parents' rows name the family: it is written once.
      if (xref && !parentRows.slice(0, i).some((row) => rowKey(row[PARENT_CHILD.relationship_id]) === relationshipId)) w.put(1, 'FAMC', pointer(xref))
    }
    for (const relationship of this.partnerships.get(personId) ?? NO_ROWS) w.put(1, 'FAMS', pointer(this.relationshipXref.get(rowKey(relationship[RELATIONSHIP.id]))!))
  }

  private writeReligions(personId: RowKey): void {
    const { w } = this
    for (const row of this.index.religionsOf(personId)) {
      const religion = this.index.religionById.get(rowKey(row[PERSON_RELIGION.religion_id]))
      w.put(1, 'RELI', text(religion?.[RELIGION.name]))
      const from = text(row[PERSON_RELIGION.from_year])
      const to = text(row[PERSON_RELIGION.to_year])
      const span = [from !== '' ? `FROM ${from}` : '', to !== '' ? `TO ${to}` : ''].filter((part) => part !== '').join(' ')
      if (span !== '') w.put(2, 'DATE', span)
      this.writeNotes(2, 'person_religion', rowKey(row[PERSON_RELIGION.id]))
      this.writeExtensions(2, 'person_religion', rowKey(row[PERSON_RELIGION.id]))
    }
  }

  private writeFamily(relationship: ExportRow): void {
    const { w } = this
    const id = rowKey(relationship[RELATIONSHIP.id])
    w.put(0, 'FAM', '', pointer(this.relationshipXref.get(id)!))
    for (const [tag, column] of [['HUSB', RELATIONSHIP.person1_id], ['WIFE', RELATIONSHIP.person2_id]] as const) {
      const personId = rowKey(relationship[column])
      if (this.hasExported(personId)) w.put(1, tag, pointer(this.personXref.get(personId)!))
    }
    const certainty = (value: ExportRow[number]) => (text(value) === '' ? 3 : Number(value))
    const quality = certainty(relationship[RELATIONSHIP.certainty])
    if (quality < 3) w.put(2, '_QUAY', String(quality))
    const rows = this.index.childRowsOf(id)
    const children = new Set<RowKey>()
    for (const row of rows) {
      const childId = rowKey(row[PARENT_CHILD.child_id])
      if (children.has(childId) || !this.hasExported(childId)) continue
      children.add(childId)
      w.put(1, 'CHIL', pointer(this.personXref.get(childId)!))
      for (const link of rows) {
        if (rowKey(link[PARENT_CHILD.child_id]) !== childId) continue
        const ofHusband = rowKey(link[PARENT_CHILD.parent_id]) === rowKey(relationship[RELATIONSHIP.person1_id])
        const linkQuality = certainty(link[PARENT_CHILD.certainty])
        if (linkQuality < 3) w.put(2, ofHusband ? '_QUAYHUSB' : '_QUAYWIFE', String(linkQuality))
        const word = childLinkWordOfType(text(link[PARENT_CHILD.type]))
        if (word) w.put(2, ofHusband ? '_FREL' : '_MREL', word)
      }
    }
    if (this.bareFamilies.has(id)) {
      // No MARR either: even a bare one states what kind of union it was.
      w.put(1, 'NOTE', PRIVACY_NOTE)
      this.writeChange('CHAN', text(relationship[RELATIONSHIP.updated_at]))
      return
    }
    const facts = this.index.factsOf('relationship', id)
    for (const fact of facts) this.writeFact(1, fact, relationship)
    // A family without a marriage event reads back as a relationship of no marriage: only the other types need a MARR that carries them.
    const word = marriageTypeWord(text(relationship[RELATIONSHIP.type]))
    if (word !== 'none' && !facts.some((fact) => text(fact[FACT.type]) === 'MARR')) {
      if (word === 'civil') w.put(1, 'MARR', 'Y')
      else {
        w.put(1, 'MARR')
        w.put(2, 'TYPE', word)
      }
    }
    this.writeNotes(1, 'relationship', id)
    this.writeCitations(1, 'relationship', id)
    this.writeMediaLinks(1, 'relationship', id)
    this.writeExtensions(1, 'relationship', id)
    this.writeChange('CHAN', text(relationship[RELATIONSHIP.updated_at]))
  }

  private writeSource(source: ExportRow): void {
    const { w } = this
    const id = rowKey(source[SOURCE.id])
    w.put(0, 'SOUR', '', pointer(this.sourceXref.get(id)!))
    w.put(1, 'TITL', nonBlank(text(source[SOURCE.title])) ? text(source[SOURCE.title]) : '')
    for (const [tag, column] of SOURCE_PARTS) {
      if (nonBlank(text(source[column]))) w.put(1, tag, text(source[column]))
    }
    // 7.0 has no web address on a source record either.
    if (nonBlank(text(source[SOURCE.url]))) w.put(1, '_URL', text(source[SOURCE.url]))
    const repository = text(source[SOURCE.repository])
    if (nonBlank(repository)) {
      let xref = this.repositoryXref.get(repository)
      if (!xref) this.repositoryXref.set(repository, (xref = this.xrefs.draw('R')))
      w.put(1, 'REPO', pointer(xref))
      if (nonBlank(text(source[SOURCE.archive_ref]))) w.put(2, 'CALN', text(source[SOURCE.archive_ref]))
    }
    this.writeNotes(1, 'source', id)
    this.writeMediaLinks(1, 'source', id)
    this.writeExtensions(1, 'source', id)
  }

  private writeMediaRecords(): MediaFile[] {
    const { w } = this
    const files: MediaFile[] = []
    for (const media of this.mediaOrder) {
      const id = rowKey(media[MEDIA.id])
      w.put(0, this.mediaTag(media), '', pointer(this.mediaXref.get(id)!))
      const fileName = text(media[MEDIA.file_name])
      const path = this.mediaPath(media)
      w.put(1, 'FILE', this.v7 ? encodeURI(path) : path)
      const mime = text(media[MEDIA.mime])
      const shortForm = shortFormOfMediaType(mime)
      // A form word the import knew no type for was kept; it stands under FILE, where 7.0 wants a media type instead.
      const stored = this.index.extensionsOf('media', id)
      const keptForm = stored.find((row) => text(row[EXTENSION.tag]) === 'FORM')
      if (this.v7) w.put(2, 'FORM', mediaTypeOf(mime))
      else if (shortForm) w.put(2, 'FORM', shortForm)
      else if (keptForm) w.raw(2, text(keptForm[EXTENSION.raw_lines]))
      if (nonBlank(text(media[MEDIA.title]))) w.put(2, 'TITL', text(media[MEDIA.title]))
      this.writeNotes(1, 'media', id)
      for (const row of stored) if (row !== keptForm) w.raw(1, text(row[EXTENSION.raw_lines]))
      if (nonBlank(fileName)) files.push({ fileName, path })
    }
    return files
  }
}

/** The tables an export of these options needs: the persons' stored ids only for a scope. */
function readTablesFor(db: ExportSource, options: ExportOptions): Promise<ExportTables> {
  return readExportTables(db, options.personIds !== undefined)
}

/** The GEDCOM text of tables already read. */
export function writeGedcom(tables: ExportTables, options: ExportOptions): ExportResult {
  return new GedcomExporter(tables, options).run()
}

/** Reads the tree with one query per table and writes it, giving the page turns; fails only when a query fails. */
export async function exportGedcom(db: ExportSource, options: ExportOptions): Promise<ExportResult> {
  return new GedcomExporter(await readTablesFor(db, options), options).runPaced()
}

/** Reads the tree and writes it into the file while it is made; the caller closes the file. */
export async function exportGedcomInto(db: ExportSource, options: ExportOptions, file: Pick<FileInParts, 'write'>): Promise<ExportSummary> {
  return writeGedcomInto(await readTablesFor(db, options), options, file)
}

/** Tables already read, written into the file a part each time about `partLength` code units of text are done. */
export function writeGedcomInto(
  tables: ExportTables,
  options: ExportOptions,
  file: Pick<FileInParts, 'write'>,
  partLength = SENT_PART_LENGTH,
): Promise<ExportSummary> {
  return new GedcomExporter(tables, options).runInto(file, partLength)
}

const BYTE_ORDER_MARK = new Uint8Array([0xef, 0xbb, 0xbf])

/**
 * UTF-8 of the text or its parts; a 5.5.1 file begins with a byte-order mark, a 7.0 file
 * without one. `opening`: whether the text begins the file, and so takes the mark.
 */
export function encodeGedcomText(value: string | readonly string[], version: string, opening = true): Uint8Array {
  // The mark goes in as bytes: put before the text as U+FEFF, it would make the engine
  // copy the whole text into one of two-byte characters first.
  return version === '7.0' || !opening ? utf8Bytes(value) : utf8Bytes(value, BYTE_ORDER_MARK)
}
