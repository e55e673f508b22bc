// The file the import wizard holds: its analysis, the unpacked archive it came in
// and the folders where the media it names are looked for. Media are taken only
// from inside those folders: a path in the file can name no place outside them.
import { importMediaFile } from '@/media/mediaFiles'
import { baseName, dirName, isAbsolutePath, joinPath } from '@/shell/lib/pathText'
import { discardImport, pathExists } from '../files'
import type { ImportOptions } from '../import'
import { analyseGedzip, archiveFolderOf, findGedzipMainFile, normaliseArchivePath } from './gedzip'
import { LONG_RUN_SLICE_MS, Pacer, type Steps } from '@/shell/lib/pacer'
import { analyseImportFileSteps, type ImportAnalysis } from './importPreview'
import { readImportFile } from './readImportFile'
import { sniffImportFormat } from './sniffImportFormat'
import { unpackImportPackage } from './unpackImportPackage'

export interface ResolvedMedia {
  fileName: string
  mime: string | null
  hash: string
  width: number | null
  height: number | null
}

const ARCHIVE_NAME = /\.(gdz|zip)$/i
/** The bytes read for an analysis are read for it alone. */
const OWN_BYTES = { release: true }

/** A file name that names nothing but a file in its folder. */
function plainFileName(name: string): string | null {
  return name === '' || name === '.' || name === '..' ? null : name
}

export class ImportFile {
  private unpackedDir: string | null = null
  private mediaFolders: string[] = []
  private chosen: string | null = null
  private gedzip = false

  /** Analyses the chosen file and sets up where its media are looked for; the state must be empty. */
  async open(path: string, options: ImportOptions = {}): Promise<ImportAnalysis> {
    this.chosen = path
    const folder = dirName(path)
    if (ARCHIVE_NAME.test(path)) return this.openArchive(path, options)
    const bytes = await readImportFile(path)
    const format = sniffImportFormat(bytes)
    if (format === 'zip') return this.openArchive(path, options)
    this.mediaFolders = [folder]
    if (format === 'gzip') return this.openGzip(path, options)
    const analysis = await analysePaced(analyseImportFileSteps(bytes, options, OWN_BYTES))
    const base = analysis.preview.mediaBase
    const inside = base ? insideFolder(base) : null
    if (inside) this.mediaFolders = [joinPath(folder, inside), folder]
    return analysis
  }

  private async openGzip(path: string, options: ImportOptions): Promise<ImportAnalysis> {
    const unpacked = await unpackImportPackage(path)
    try {
      return await analysePaced(analyseImportFileSteps(await readImportFile(joinPath(unpacked.dir, unpacked.files[0])), options, OWN_BYTES))
    } finally {
      await discardImport(unpacked.dir).catch(() => {})
    }
  }

  private async openArchive(path: string, options: ImportOptions): Promise<ImportAnalysis> {
    const unpacked = await unpackImportPackage(path)
    this.unpackedDir = unpacked.dir
    this.gedzip = true
    const main = findGedzipMainFile(unpacked.files)
    const mainFolder = archiveFolderOf(main)
    this.mediaFolders = mainFolder ? [joinPath(unpacked.dir, mainFolder), unpacked.dir] : [unpacked.dir]
    return analysePaced(analyseGedzip(await readImportFile(joinPath(unpacked.dir, main)), unpacked.files, main, options, OWN_BYTES))
  }

  /** Discards the unpacked archive without waiting; the state is empty again. */
  release(): void {
    if (this.unpackedDir) discardImport(this.unpackedDir).catch(() => {})
    this.unpackedDir = null
    this.mediaFolders = []
    this.chosen = null
    this.gedzip = false
  }

  /** Where the media named by `path` may be: inside the media folders only. */
  candidates(path: string): string[] {
    const relative = isAbsolutePath(path) ? null : insideFolder(this.gedzip ? (normaliseArchivePath(path) ?? path) : path)
    const name = plainFileName(baseName(path))
    return [
      ...(relative === null ? [] : this.mediaFolders.map((folder) => joinPath(folder, relative))),
      ...(name === null ? [] : this.mediaFolders.map((folder) => joinPath(folder, name))),
    ]
  }

  /** Copies the first existing candidate into the tree's media folder; null when there is none. */
  async resolveMedia(treePath: string | null, path: string): Promise<ResolvedMedia | null> {
    if (!treePath || !this.chosen) return null
    for (const candidate of this.candidates(path)) {
      if (!(await pathExists(candidate))) continue
      const { fileName, mime, hash, width, height } = await importMediaFile(treePath, candidate)
      return { fileName, mime, hash, width, height }
    }
    return null
  }
}

/** A large file takes seconds to analyse: the window keeps answering meanwhile. */
export function analysePaced(steps: Steps<ImportAnalysis>): Promise<ImportAnalysis> {
  return new Pacer(LONG_RUN_SLICE_MS).run(steps)
}

/** A relative path that stays inside the folder it is joined to ("/" between parts), or null. */
export function insideFolder(path: string): string | null {
  if (isAbsolutePath(path)) return null
  const parts = path.replaceAll('\\', '/').split('/').filter((part) => part !== '' && part !== '.')
  if (parts.length === 0 || parts.includes('..')) return null
  return parts.join('/')
}
