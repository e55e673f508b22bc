// The shared test files of GEDCOM 5.5, 5.5.1 and 7.0, for tests that read them.

import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { dirname, join, relative } from 'node:path'
import { unzipSync } from 'fflate'

/** The shared folder lies beside the checkout (or beside the folder of work trees). */
function findShared(): string | null {
  for (let folder = join(__dirname, '../../..'); folder !== dirname(folder); folder = dirname(folder)) {
    const candidate = join(dirname(folder), 'shared')
    if (existsSync(join(candidate, 'corpora'))) return candidate
  }
  return null
}

export const SHARED = findShared()
export const CORPORA = SHARED ? join(SHARED, 'corpora') : ''

function filesBelow(folder: string): string[] {
  if (!existsSync(folder)) return []
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesBelow(join(folder, entry.name)) : [join(folder, entry.name)],
  )
}

export interface CorpusFile {
  name: string
  bytes: Uint8Array
}

/** Every GEDCOM file of the corpora; of a GEDZIP package its main file gedcom.ged. */
export function corpusFiles(): CorpusFile[] {
  return filesBelow(CORPORA)
    .filter((path) => /\.(ged|gdz)$/i.test(path))
    .sort()
    .map((path) => {
      const bytes = new Uint8Array(readFileSync(path))
      const name = relative(CORPORA, path)
      return { name, bytes: /\.gdz$/i.test(path) ? unzipSync(bytes)['gedcom.ged'] : bytes }
    })
}

export function corpusFile(name: string): Uint8Array {
  return new Uint8Array(readFileSync(join(CORPORA, name)))
}

/** Level-0 records with an xref and a tag, counted straight from the text. */
export function countRecords(text: string, tag: string): number {
  return text.match(new RegExp(`^\\s*0\\s+@[^@\\s]+@\\s+${tag}\\s*$`, 'gm'))?.length ?? 0
}
