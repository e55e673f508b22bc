// A parsed GEDCOM document to the rows of the tree tables, in memory. Nothing is
// dropped: what no mapping reads is kept as an extension on its row.

import type { GedcomDocument, GedcomNode, RecordList, SkippedLine } from '../gedcom'
import { MAX_LEVEL, MAX_LINE_LENGTH } from '../gedcom'
import { factOwnersOf, mapAssociations, type SetAside } from './associations'
import { mapChildren } from './children'
import { familyPartners, mapFamilies, orderPartners } from './families'
import { runSteps, stepEnds, type Steps } from '@/shell/lib/pacer'
import { ImportContext } from './importContext'
import { emptyImportRows, type ImportModel, type ImportOptions, type ImportTable, type TargetType } from './importModel'
import { mapIndividual } from './individuals'
import { mapMediaRecords } from './media'
import type { RecordIds } from './recordIds'
import { mapReligions } from './religions'
import { expectedRowCounts } from './rowTables'
import { mapSourceRecords } from './sourceRecords'
import { accountLines, sweepRecords, sweepResidue } from './sweeps'

function warnSkipped(context: ImportContext, skipped: SkippedLine): void {
  const { line, reason } = skipped
  if (reason === 'too-deep') {
    context.warn('line-too-deep', `Regel ${line} ligt dieper dan niveau ${MAX_LEVEL} en is overgeslagen`, line, { level: MAX_LEVEL })
  } else if (reason === 'too-long') {
    context.warn('line-too-long', `Regel ${line} is langer dan ${MAX_LINE_LENGTH} tekens en is overgeslagen`, line, { length: MAX_LINE_LENGTH })
  } else context.warn('malformed-line', `Regel ${line} is geen geldige GEDCOM-regel en is overgeslagen`, line)
}

/**
 * Draws the ids of persons, families and sources before any mapping, so pointers
 * resolve whatever their order. Pointers go to the first record of an xref; a
 * later one is read on its own, under an id and without an xref of its own.
 */
function* indexRecords(context: ImportContext, records: RecordList): Steps<void> {
  const drawn: [tag: string, target: TargetType, ids: RecordIds][] = [
    ['INDI', 'person', context.personIds],
    ['FAM', 'relationship', context.relationshipIds],
    ['SOUR', 'source', context.sourceIds],
  ]
  const kept: Record<string, Map<string, GedcomNode>> = {
    NOTE: context.noteRecords,
    SNOTE: context.noteRecords,
    OBJE: context.mediaRecords,
    REPO: context.repositoryRecords,
  }
  const duplicates: GedcomNode[] = []
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (!Object.hasOwn(kept, record.tag) || !record.hasXref) continue
    const xref = record.xrefId!
    if (kept[record.tag].has(xref)) duplicates.push(record)
    else kept[record.tag].set(xref, record)
  }
  // A pass over the records per kind, so that no list of each kind is made.
  for (const [tag, target, ids] of drawn) {
    for (let i = 0; i < records.length; i++) {
      if (stepEnds(i)) yield
      const record = records.at(i)!
      if (record.tag !== tag || !record.hasXref) continue
      const id = context.newId()
      context.owns(record, target, id)
      if (!ids.add(record.xrefId!, id)) duplicates.push(record)
    }
  }
  for (const record of duplicates) context.duplicateRecords.add(record.index)
  duplicates.sort((one, other) => one.line - other.line)
  for (const record of duplicates) {
    context.warn(
      'duplicate-xref',
      `Het record ${record.xref} komt meer dan eens voor; verwijzingen gaan naar het eerste en het andere is apart ingelezen`,
      record.line,
      { xref: record.xref ?? '' },
    )
  }
}

export function mapGedcomToRows(document: GedcomDocument, options: ImportOptions = {}): ImportModel {
  return runSteps(mapGedcomToRowsSteps(document, options))
}

/** The mapping in steps of a few hundred records. */
export function* mapGedcomToRowsSteps(document: GedcomDocument, options: ImportOptions = {}): Steps<ImportModel> {
  const context = new ImportContext(options, yield* expectedRowCounts(document.nodes))
  return yield* context.rows.packedBetween(mapDocument(context, document, options))
}

function* mapDocument(context: ImportContext, document: GedcomDocument, options: ImportOptions): Steps<ImportModel> {
  context.filesAreUris = document.version === '7.0'
  context.typesRequired = document.version === '7.0'
  for (const skipped of document.malformed) warnSkipped(context, skipped)
  const store = document.nodes
  const records = store.recordList()
  yield* indexRecords(context, records)
  /** The xref a row keeps: only the record that pointers reach has one. */
  const ownXref = (record: GedcomNode) => (context.duplicateRecords.has(record.index) ? null : record.xrefId)

  // The records' nodes, their ids read back from them: an object per person would be
  // held through every pass. Only persons with associations are set aside.
  const individuals: number[] = []
  const setAside: SetAside[] = []
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (record.tag !== 'INDI' || !record.hasXref) continue
    const id = context.recordId(record)
    individuals.push(record.index)
    const lines = mapIndividual(context, record, id, ownXref(record))
    if (lines.length > 0) setAside.push({ personId: id, lines })
  }
  const [firstMissing] = context.missingFamilies
  if (firstMissing !== undefined) {
    const count = context.missingFamilies.length
    context.warn('missing-family', `${count} verwijzing(en) naar een gezin dat niet bestaat (FAMC of FAMS) zijn overgeslagen`, firstMissing, { count })
  }
  const partners = yield* familyPartners(context, records)
  yield* orderPartners(context, store, individuals, partners)
  yield* mapFamilies(context, records, ownXref, partners)
  yield* mapChildren(context, records, partners)
  if (setAside.length > 0) yield* context.indexFacts(factOwnersOf(context, setAside))
  mapAssociations(context, setAside)
  for (let i = 0; i < individuals.length; i++) {
    if (stepEnds(i)) yield
    const individual = store.node(individuals[i])
    context.storeRemainder(individual, 'person', context.recordId(individual))
  }
  mapReligions(context)
  yield
  yield* mapSourceRecords(context, records, ownXref)
  yield* mapMediaRecords(context, records)
  yield* sweepRecords(context, records)
  yield* sweepResidue(context, document)
  const accounting = yield* accountLines(document)

  const count = (table: ImportTable) => context.rows.count(table)
  const stats = {
    persons: count('persons'),
    families: count('relationships'),
    sources: count('sources'),
    notes: count('notes'),
    noteRecords: context.noteRecords.size,
    media: count('media'),
    places: count('places'),
    facts: count('facts'),
  }
  const packed = options.packRows ? yield* context.rows.packedSteps() : undefined
  return {
    rows: packed ? emptyImportRows() : context.rows.finished(),
    ...(packed && { packed }),
    warnings: context.warnings,
    unknownTags: context.unknownTags,
    stats,
    accounting,
    referencePersonId: context.referencePersonId,
    mediaRefs: context.mediaRefs,
    version: document.version,
  }
}
