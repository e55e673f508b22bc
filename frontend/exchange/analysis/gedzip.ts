// GEDZIP archives: which file is the GEDCOM file, and whether the media it names
// are in the archive.
import type { ImportOptions, ImportWarning } from '../import'
import type { Steps } from '@/shell/lib/pacer'
import { analyseGedcomSteps, type GivenBytes, type ImportAnalysis } from './importPreview'
import { ImportRefusal } from '../importRefusal'

const JUNK_FOLDER = '__macosx'
const JUNK_FILES = new Set(['.ds_store', 'thumbs.db', 'desktop.ini'])

/** Files operating systems leave in archives, never meant as content. */
export function isArchiveJunk(path: string): boolean {
  const parts = path.toLowerCase().split('/')
  return parts.slice(0, -1).includes(JUNK_FOLDER) || JUNK_FILES.has(parts[parts.length - 1])
}

export function findGedzipMainFile(listing: readonly string[]): string {
  if (listing.includes('gedcom.ged')) return 'gedcom.ged'
  const candidates = listing.filter((path) => path.toLowerCase().endsWith('.ged') && !isArchiveJunk(path))
  if (candidates.length === 1) return candidates[0]
  if (candidates.length === 0) throw new ImportRefusal('noGedcomInArchive', 'Dit archief bevat geen GEDCOM-bestand (gedcom.ged ontbreekt)')
  const files = candidates.slice(0, 5).join(', ')
  throw new ImportRefusal('severalGedcomsInArchive', `Dit archief bevat meerdere GEDCOM-bestanden en geen gedcom.ged: ${files}`, { files })
}

/** The path up to and including its last "/", or empty text. */
export function archiveFolderOf(path: string): string {
  return path.slice(0, path.lastIndexOf('/') + 1)
}

const SCHEME = /^[A-Za-z][A-Za-z0-9+.-]*:/

/** A relative path that stays inside the archive, or null. */
export function normaliseArchivePath(path: string): string | null {
  let relative = path.trim().replaceAll('\\', '/')
  if (relative === '' || relative.startsWith('/') || SCHEME.test(relative)) return null
  try {
    relative = decodeURIComponent(relative)
  } catch {
    // kept undecoded
  }
  while (relative.startsWith('./')) relative = relative.slice(2)
  // Decoding may have made a rooted path, a scheme or a ".." of its own.
  if (relative === '' || relative.startsWith('/') || SCHEME.test(relative) || relative.split('/').includes('..')) return null
  return relative
}

function unusedFilesWarning(unused: readonly string[]): ImportWarning {
  const named = unused.slice(0, 5).join(', ') + (unused.length > 5 ? ', …' : '')
  return {
    code: 'gedzip-unused-files',
    message: `${unused.length} bestand(en) in het archief worden nergens genoemd en niet geïmporteerd: ${named}`,
    values: { count: unused.length, files: named },
  }
}

export function* analyseGedzip(bytes: Uint8Array, listing: readonly string[], mainPath: string, options: ImportOptions = {}, given: GivenBytes = {}): Steps<ImportAnalysis> {
  const analysis = yield* analyseGedcomSteps(bytes, options, given)
  analysis.preview.format = 'gedzip'
  const listed = new Set(listing)
  const used = new Set([mainPath])
  const base = archiveFolderOf(mainPath)
  const warnings: ImportWarning[] = []
  for (const reference of analysis.model.mediaRefs) {
    const relative = normaliseArchivePath(reference.path)
    if (relative === null) continue
    const found = [base + relative, relative].find((candidate) => listed.has(candidate))
    used.add(found ?? base + relative)
    if (!found) warnings.push({ code: 'gedzip-media-missing', message: `Mediabestand staat niet in het archief: ${reference.path}`, line: reference.line, values: { path: reference.path } })
  }
  const unused = listing.filter((path) => !used.has(path) && !isArchiveJunk(path))
  if (unused.length > 0) warnings.push(unusedFilesWarning(unused))
  analysis.model.warnings.unshift(...warnings)
  return analysis
}
