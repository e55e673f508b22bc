// A package unpacked for the import. The back end refuses a gzip package whose content
// is beyond what the page reads whole while it unpacks it; that refusal is shown in the
// interface language with the largest size taken, as for a file too large to read.
import { CommandError } from '@/shell/platform/channel'
import { unpackImport, type UnpackedImport } from '../files'
import { ImportRefusal } from '../importRefusal'

export async function unpackImportPackage(path: string): Promise<UnpackedImport> {
  try {
    return await unpackImport(path)
  } catch (failure) {
    if (!(failure instanceof CommandError) || failure.kind !== 'too_large') throw failure
    // The back end names the largest size at the end ("… larger than 256 MB and cannot be read").
    const limit = /larger than (\d+) MB and cannot be read$/.exec(failure.message)?.[1] ?? ''
    throw new ImportRefusal('packageTooLarge', `De inhoud van dit pakket is te groot om in te lezen; uitgepakt kan ten hoogste ${limit} MB worden ingelezen`, { limit })
  }
}
