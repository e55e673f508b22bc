// A copy into another tree, prepared: its text analysed like an import file, with
// what was left out and which media files it names.
import type { TreeDb } from '@/tree/TreeDb'
import { analyseImportFileSteps, analysePaced, type ImportAnalysis } from '../analysis'
import type { MediaFile } from '../export'
import { copyText, type CopyNote } from './copyText'

export interface CopyPreparation {
  analysis: ImportAnalysis
  persons: number
  shielded: number
  living: number
  mediaFiles: MediaFile[]
}

export async function prepareCopyToTree(db: Pick<TreeDb, 'query' | 'queryRows'>, personIds: readonly string[], note: CopyNote & { now?: Date }): Promise<CopyPreparation> {
  const copy = await copyText(db, personIds, note, note.now)
  const analysis = await analysePaced(analyseImportFileSteps(new TextEncoder().encode(copy.text), note.now ? { now: note.now.toISOString() } : {}))
  return { analysis, persons: copy.persons, shielded: copy.shielded, living: copy.living, mediaFiles: copy.mediaFiles }
}
