// The analysis of an import file: its rows (the import model) and a preview of
// what they hold, made before anything is written.
import { gedcomxToGedcomTreeSteps, grampsToGedcomTreeSteps } from '../convert'
import { runSteps, type Steps } from '@/shell/lib/pacer'
import { releaseBuffer } from '@/shell/lib/releaseBuffer'
import { decodeGedcomPartsSteps, parseGedcomPartsSteps, type GedcomDocument, type GedcomNode } from '../gedcom'
import { mapGedcomToRowsSteps, type ImportModel, type ImportOptions, type ImportStats, type ImportWarning, type LineAccounting } from '../import'
import { ImportRefusal } from '../importRefusal'
import { decodeUtf8, sniffImportFormat } from './sniffImportFormat'

export type ImportFormat = 'gedcom' | 'gedzip' | 'gramps' | 'gedcomx'

export interface UnknownTagEntry {
  path: string
  count: number
  line: number
}

export interface ImportPreview {
  format: ImportFormat
  version: string
  encoding: string
  generator: string | null
  counts: ImportStats
  /** The model's own list: warnings added to the model later show here too. */
  warnings: ImportWarning[]
  unknownTags: UnknownTagEntry[]
  accounting: LineAccounting
  mediaFiles: number
  mediaBase?: string | null
}

/** The counts the wizard shows: each is the number of rows of its kind the commit writes. */
export const PREVIEW_COUNTERS = ['persons', 'families', 'sources', 'notes', 'media', 'places'] as const satisfies readonly (keyof ImportStats)[]

export interface ImportAnalysis {
  model: ImportModel
  preview: ImportPreview
}

export const NOT_GEDCOM = 'Dit bestand lijkt geen GEDCOM-bestand te zijn (geen HEAD-record gevonden)'
export const ARCHIVE_FIRST = 'Een archief moet eerst worden uitgepakt'

function child(node: GedcomNode | null | undefined, tag: string): GedcomNode | undefined {
  return node?.children.find((each) => each.tag === tag)
}

/** NAME (and VERS) under the header's first SOUR, else the SOUR value itself. */
export function generatorOf(head: GedcomNode | null): string | null {
  const source = child(head, 'SOUR')
  if (!source) return null
  const name = child(source, 'NAME')?.value.trim()
  // The source's own value names the program when NAME is missing; an empty one names nothing.
  if (!name) return source.value.trim() || null
  const version = child(source, 'VERS')?.value.trim()
  return version ? `${name} ${version}` : name
}

function sortedUnknownTags(model: ImportModel): UnknownTagEntry[] {
  // Array sort is stable: equal counts keep their order of first occurrence.
  return [...model.unknownTags].map(([path, { count, line }]) => ({ path, count, line })).sort((a, b) => b.count - a.count)
}

function* buildImportPreview(
  document: GedcomDocument,
  meta: { format: ImportFormat; version: string; encoding: string },
  extraWarnings: readonly ImportWarning[],
  options: ImportOptions,
): Steps<ImportAnalysis> {
  const model = yield* mapGedcomToRowsSteps(document, options)
  model.warnings.unshift(...extraWarnings)
  const preview: ImportPreview = {
    ...meta,
    generator: generatorOf(document.head),
    counts: model.stats,
    warnings: model.warnings,
    unknownTags: sortedUnknownTags(model),
    accounting: model.accounting,
    mediaFiles: model.mediaRefs.length,
  }
  // Nothing reads the document after the preview: the model and the preview hold their own values.
  yield* document.nodes.releaseSteps()
  return { model, preview }
}

/** What the analysis may do with the bytes it is given. */
export interface GivenBytes {
  /**
   * The bytes are the analysis's own (a file read for it, in a buffer of its own): it
   * frees them once they are decoded, where a full collection would free them with
   * the analysis's other leftovers in one pause.
   */
  release?: boolean
}

function decoded(bytes: Uint8Array, given: GivenBytes): void {
  if (given.release) releaseBuffer(bytes)
}

export function analyseGedcomBytes(bytes: Uint8Array, options: ImportOptions = {}): ImportAnalysis {
  return runSteps(analyseGedcomSteps(bytes, options))
}

/** The analysis of GEDCOM text in steps: the page may take a turn between them. */
export function* analyseGedcomSteps(bytes: Uint8Array, options: ImportOptions = {}, given: GivenBytes = {}): Steps<ImportAnalysis> {
  const { parts, encoding } = yield* decodeGedcomPartsSteps(bytes)
  decoded(bytes, given)
  yield
  const document = yield* parseGedcomPartsSteps(parts)
  if (document.nodes.recordList().length === 0 || !document.head) throw new ImportRefusal('notGedcom', NOT_GEDCOM)
  return yield* buildImportPreview(document, { format: 'gedcom', version: document.version, encoding }, [], options)
}

export function analyseImportFile(bytes: Uint8Array, options: ImportOptions = {}): ImportAnalysis {
  return runSteps(analyseImportFileSteps(bytes, options))
}

/** The analysis of any import file in steps; a GEDCOM X file's JSON is read in one. */
export function* analyseImportFileSteps(bytes: Uint8Array, options: ImportOptions = {}, given: GivenBytes = {}): Steps<ImportAnalysis> {
  const format = sniffImportFormat(bytes)
  if (format === 'zip' || format === 'gzip') throw new ImportRefusal('archiveFirst', ARCHIVE_FIRST)
  if (format === 'gramps') {
    const text = decodeUtf8(bytes)
    decoded(bytes, given)
    const converted = yield* grampsToGedcomTreeSteps(text)
    const analysis = yield* buildImportPreview(converted.doc, { format, version: converted.version, encoding: 'UTF-8' }, converted.warnings, options)
    analysis.preview.mediaBase = converted.mediaBase
    return analysis
  }
  if (format === 'gedcomx') {
    const text = decodeUtf8(bytes)
    decoded(bytes, given)
    const converted = yield* gedcomxToGedcomTreeSteps(JSON.parse(text))
    return yield* buildImportPreview(converted.doc, { format, version: '1.0', encoding: 'UTF-8' }, converted.warnings, options)
  }
  return yield* analyseGedcomSteps(bytes, options, given)
}
