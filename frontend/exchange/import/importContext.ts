// The state of one mapping: row lists, indexes, counters and the three shared
// operations (consume, store as extension, store the remainder).

import { NO_NODE, serializeGedcomNode, type GedcomNode } from '../gedcom'
import { genDateToColumns, parseGedcomDate, type DateColumns } from '@/records/dates'
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import { uuidV7 } from '@/tree/uuid'
import type { ImportOptions, ImportRow, ImportTable, ImportWarning, MediaRef, TargetType, UnknownTag, WarningValues } from './importModel'
import { firstLine } from './nodeValues'
import { RecordIds } from './recordIds'
import { RowTables } from './rowTables'

/** Sort orders counted per owner. */
export type CounterKind = 'participants' | 'links'

export class ImportContext {
  readonly rows: RowTables
  readonly warnings: ImportWarning[] = []
  readonly unknownTags = new Map<string, UnknownTag>()
  readonly mediaRefs: MediaRef[] = []
  readonly now: string
  readonly newId: () => string
  referencePersonId: string | null = null
  /** Lines of FAMC and FAMS that point to no family: the links come from the families, so these say nothing. */
  readonly missingFamilies: number[] = []
  /** GEDCOM 7.0 writes FILE as a URI reference. */
  filesAreUris = false
  /** A 7.0 file: an EVEN must have a TYPE there, and one that names only the fact itself gives it none. */
  typesRequired = false

  /** Ids drawn before the passes, by xref id; the first record of an xref wins. */
  readonly personIds: RecordIds
  readonly relationshipIds: RecordIds
  readonly sourceIds: RecordIds
  readonly noteRecords = new Map<string, GedcomNode>()
  readonly mediaRecords = new Map<string, GedcomNode>()
  readonly repositoryRecords = new Map<string, GedcomNode>()
  readonly mediaIds = new Map<string, string>()
  /** The store indexes of records whose xref an earlier record of the same kind already has. */
  readonly duplicateRecords = new Set<number>()

  readonly storedNoteRecords = new Set<string>()
  readonly storedRepositories = new Set<string>()
  readonly mediaLinkTargets = new Set<string>()
  readonly inlineSources = new Map<string, string>()
  readonly placeIds = new Map<string, string>()
  readonly placeByText = new Map<string, string | null>()
  readonly placeRows = new Map<string, ImportRow>()
  private readonly counters = new Map<CounterKind, Map<string, number>>()
  private readonly dateColumns = new Map<string, DateColumns>()
  private readonly sharedTexts = new Map<string, string>()
  /**
   * The facts of the owners pass 7 looks at, made just before it from the fact
   * rows: a list per person and family held through the whole import costs more
   * than one walk over the rows, and packed rows are copied out to be looked at.
   */
  private factIndex: Map<string, ImportRow[]> | null = null

  /** `expected` sizes the large tables, as `expectedRowCounts` gives them. */
  constructor(options: ImportOptions = {}, expected: Partial<Record<ImportTable, number>> = {}) {
    this.rows = new RowTables(expected, options.packRows === true)
    this.personIds = new RecordIds(expected.persons)
    this.relationshipIds = new RecordIds(expected.relationships)
    this.sourceIds = new RecordIds()
    this.now = options.now ?? new Date().toISOString()
    this.newId = options.newId ?? idsDrawnInBulk()
  }

  warn(code: string, message: string, line?: number, values?: WarningValues, textKey?: string): void {
    const warning: ImportWarning = line === undefined ? { code, message } : { code, message, line }
    if (values) warning.values = values
    if (textKey) warning.textKey = textKey
    this.warnings.push(warning)
  }

  /** The date columns of a GEDCOM date value; files repeat the same dates many times. */
  dateOf(value: string): DateColumns {
    let columns = this.dateColumns.get(value)
    if (!columns) this.dateColumns.set(value, (columns = genDateToColumns(parseGedcomDate(value))))
    return columns
  }

  /**
   * One text for equal values: given names, surnames and occupations repeat
   * throughout a file, and every row keeping its own copy would hold them all.
   */
  shared(text: string | null): string | null {
    if (text === null) return null
    const known = this.sharedTexts.get(text)
    if (known !== undefined) return known
    this.sharedTexts.set(text, text)
    return text
  }

  /** Looks up the facts of `owners` as made so far, in steps; later facts of theirs are added as they are made. */
  *indexFacts(owners: ReadonlySet<string>): Steps<void> {
    this.factIndex = new Map([...owners].map((owner) => [owner, []]))
    let walked = 0
    for (const fact of this.rows.each('facts')) {
      this.indexFact(fact)
      if (stepEnds(walked++)) yield
    }
  }

  /** The facts of a person or family in the order made, for an owner `indexFacts` was given. */
  factsOf(ownerId: string): readonly ImportRow[] {
    return this.factIndex?.get(ownerId) ?? NO_FACTS
  }

  /** Adds a filled fact row, also to the look-up of facts by owner once that is made. */
  addFactRow(fact: ImportRow): void {
    this.rows.add('facts', fact)
    if (this.factIndex !== null) this.indexFact(fact)
  }

  private indexFact(fact: ImportRow): void {
    this.factIndex!.get(fact.owner_id as string)?.push(fact)
  }

  /** The number of rows of a kind made so far for one owner, then one more. */
  next(kind: CounterKind, ownerId: string): number {
    let counts = this.counters.get(kind)
    if (!counts) this.counters.set(kind, (counts = new Map()))
    const count = counts.get(ownerId) ?? 0
    counts.set(ownerId, count + 1)
    return count
  }

  consume(node: GedcomNode): void {
    node.done = true
  }

  /** Marks a node and everything below it as read, without storing it anywhere. */
  consumeAll(node: GedcomNode): void {
    node.markSubtree(false)
  }

  /** The id drawn for an INDI, FAM or SOUR record before the passes. */
  recordId(record: GedcomNode): string {
    return record.ownerId!
  }

  /** Notes the row a node became, so that lines left below it stay with that row. */
  owns(node: GedcomNode, type: TargetType, id: string): void {
    node.setOwner(type, id)
  }

  storeExtension(node: GedcomNode, type: TargetType, targetId: string, silent = false): void {
    if (!silent) {
      const path = `${type}/${node.tag}`
      const known = this.unknownTags.get(path)
      if (known) known.count++
      else this.unknownTags.set(path, { count: 1, line: node.line })
    }
    const value = node.xref ?? firstLine(node.value)
    this.rows.add('extensions', {
      id: this.newId(),
      target_type: type,
      target_id: targetId,
      tag: node.tag,
      value: value === '' ? null : value,
      raw_lines: serializeGedcomNode(node).join('\n'),
      sort_order: this.rows.count('extensions'),
    })
    node.markSubtree(true)
  }

  storeRemainder(node: GedcomNode, type: TargetType, targetId: string): void {
    // By number, making a handle only for a line left over: most often there is none.
    const { store } = node
    for (let child = store.firstChild(node.index); child !== NO_NODE; child = store.nextSibling(child)) {
      if (!store.isDone(child)) this.storeExtension(store.node(child), type, targetId)
    }
  }
}

const NO_FACTS: readonly ImportRow[] = []

const IDS_AT_ONCE = 256

/**
 * The tree's ids, drawn a few hundred at a time: a mapping draws about ten per
 * person within one task, and reading the clock and making a text for each id
 * was a large part of its time. Ids left over when the mapping ends are not used.
 */
function idsDrawnInBulk(): () => string {
  let ids: string[] = []
  let next = 0
  return () => {
    if (next === ids.length) {
      ids = uuidV7.many(IDS_AT_ONCE)
      next = 0
    }
    return ids[next++]
  }
}
