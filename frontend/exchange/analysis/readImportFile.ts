// The bytes of a file to import, read in parts: such a file can be larger than one answer
// of the back end may be. A file beyond what the page can analyse is refused before it
// is read, in the interface language with its size and the largest size taken.
import { CommandError } from '@/shell/platform/channel'
import { fileSize, readFileInParts } from '../files'
import { ImportRefusal } from '../importRefusal'

const MB = 1024 * 1024

/** `partBytes` is for tests, which read a small file in several parts. */
export async function readImportFile(path: string, partBytes?: number): Promise<Uint8Array> {
  try {
    return await readFileInParts(path, partBytes)
  } catch (failure) {
    if (!(failure instanceof CommandError) || failure.kind !== 'too_large') throw failure
    // The back end names the largest size it reads ("… larger than 512 MB …").
    const limit = /larger than (\d+) MB/.exec(failure.message)?.[1] ?? ''
    const size = String(Math.ceil((await fileSize(path).catch(() => 0)) / MB))
    throw new ImportRefusal('tooLarge', `Dit bestand is te groot om in te lezen (${size} MB); een bestand van ten hoogste ${limit} MB kan worden ingelezen`, { size, limit })
  }
}
