// Writes what a generator made into the chosen folder: the files, then the photos copied
// from the tree's media folder, a few calls under way at once. Only a new or empty folder
// is written into, so nothing of the user's is overwritten or mixed with the publication.
// A failure stops the writing; what was written stays.
import { copyFile, folderIsEmpty, writeFileBytes } from '@/exchange/files/fileCommands'
import { joinPath } from '@/shell/lib/pathText'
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

/** The number of files written plus photos copied. Photos are copied only with a tree folder. */
export async function writePublishResult(folder: string, result: PublishResult, treeFolder: string | null): Promise<number> {
  const media = treeFolder === null ? [] : result.media.map((item) => ({ source: joinPath(joinPath(treeFolder, 'media'), checkedName(item.fileName)), path: checkedPath(item.path) }))
  const files = result.files.map((file) => ({ path: checkedPath(file.path), content: file.content }))
  if (!(await folderIsEmpty(folder))) throw new Error(`refused: ${folder} already holds files; choose an empty or new folder`)
  const encoder = new TextEncoder()
  await eachWithin(files, callsAtOnce, (file) => writeFileBytes(joinPath(folder, file.path), encoder.encode(file.content)))
  await eachWithin(media, callsAtOnce, (item) => copyFile(item.source, joinPath(folder, item.path)))
  return files.length + media.length
}
