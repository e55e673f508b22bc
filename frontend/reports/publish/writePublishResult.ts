// Writes what a generator made into the chosen folder: each file, then each photo copied
// from the tree's media folder. Nothing already there is overwritten: when any path of
// the result names an existing file, the whole result is refused before anything is written.
import { copyFile, pathExists, writeFileBytes } from '@/exchange/files/fileCommands'
import { joinPath } from '@/shell/lib/pathText'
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

/** How many existence checks are under way at once. */
const checksAtOnce = 64

async function firstExisting(paths: readonly string[]): Promise<string | null> {
  for (let at = 0; at < paths.length; at += checksAtOnce) {
    const part = paths.slice(at, at + checksAtOnce)
    const found = await Promise.all(part.map((path) => pathExists(path)))
    const index = found.indexOf(true)
    if (index !== -1) return part[index]
  }
  return null
}

/** The number of files written plus photos copied. Photos are copied only with a tree folder. */
export async function writePublishResult(folder: string, result: PublishResult, treeFolder: string | null): Promise<number> {
  const media = treeFolder === null ? [] : result.media.map((item) => ({ source: joinPath(joinPath(treeFolder, 'media'), checkedName(item.fileName)), path: checkedPath(item.path) }))
  const files = result.files.map((file) => ({ path: checkedPath(file.path), content: file.content }))
  const existing = await firstExisting([...files, ...media].map((item) => joinPath(folder, item.path)))
  if (existing !== null) throw new Error(`refused: the folder already holds ${existing}; choose an empty or new folder`)
  const encoder = new TextEncoder()
  for (const file of files) await writeFileBytes(joinPath(folder, file.path), encoder.encode(file.content))
  for (const item of media) await copyFile(item.source, joinPath(folder, item.path))
  return files.length + media.length
}
