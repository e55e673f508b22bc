// Writes what a generator made into the chosen folder: the files, then the photos copied
// from the tree's media folder, a few calls under way at once. Only a new or empty folder
// is written into, so nothing of the user's is overwritten or mixed with the publication.
// A failure stops the writing; what was written stays.
import { copyFile, folderIsEmpty, writeFileBytes, writeFiles } from '@/exchange/files/fileCommands'
import { joinPath } from '@/shell/lib/pathText'
import { sizedRuns } from '@/shell/lib/sizedRuns'
import { eachWithin } from './eachWithin'
import type { PublishResult } from './publishResult'

/** A part of a relative path: not empty, "." nor "..", and without "/" or "\". */
const pathPart = /^(?!\.\.?$)[^/\\]+$/

/** The generators make safe names; this keeps a fault in one from reaching outside the folder. */
function checked(path: string, parts: string[]): string {
  if (!parts.every((part) => pathPart.test(part))) throw new Error(`refused: ${JSON.stringify(path)} is no plain relative path`)
  return path
}

const checkedPath = (path: string) => checked(path, path.split('/'))
const checkedName = (name: string) => checked(name, [name])

// Enough calls under way to keep the back end busy between round trips.
const callsAtOnce = 64

// A site is many small files: they go in batches, one call each, inside the back end's
// caps per call (1,000 files, 16 MB of Base64 text). A batch is bounded by its text's
// length, encoded only when it is written: at most three UTF-8 bytes a unit, so 3 M units
// stay below 12 MB of Base64. A longer file goes alone through the file command.
const batchUnits = 3 * 1024 * 1024
const batchFiles = 500
const batchesAtOnce = 4

interface FileText {
  path: string
  content: string
}

function writeBatch(batch: FileText[]): Promise<void> {
  const encoder = new TextEncoder()
  if (batch.length === 1) return writeFileBytes(batch[0].path, encoder.encode(batch[0].content))
  return writeFiles(batch.map((file) => ({ path: file.path, bytes: encoder.encode(file.content) })))
}

/** The number of files written plus photos copied. Photos are copied only with a tree folder. */
export async function writePublishResult(folder: string, result: PublishResult, treeFolder: string | null): Promise<number> {
  const media = treeFolder === null ? [] : result.media.map((item) => ({ source: joinPath(joinPath(treeFolder, 'media'), checkedName(item.fileName)), path: checkedPath(item.path) }))
  const files = result.files.map((file) => ({ path: joinPath(folder, checkedPath(file.path)), content: file.content }))
  if (!(await folderIsEmpty(folder))) throw new Error(`refused: ${folder} already holds files; choose an empty or new folder`)
  await eachWithin(sizedRuns(files, (file) => file.content.length, batchUnits, batchFiles), batchesAtOnce, writeBatch)
  await eachWithin(media, callsAtOnce, (item) => copyFile(item.source, joinPath(folder, item.path)))
  return files.length + media.length
}
