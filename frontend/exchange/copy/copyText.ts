// The GEDCOM text of a copy into another tree: the chosen persons of the open tree,
// without shielded or living persons, each citing one source that says from whose
// shared tree and on which day they were taken.

import type { TreeDb } from '@/tree/TreeDb'
import { exportGedcom, type MediaFile } from '../export'

export const COPY_SOURCE_XREF = '@S_KOPIE@'

export interface CopyNote {
  /** The owner's name of the shared tree, or the tree's own name. */
  giver: string
  /** The day in UTC as year-month-day. */
  date: string
}

export interface CopyText {
  text: string
  /** The title of the copy source: the note with its line breaks folded. */
  title: string
  persons: number
  shielded: number
  living: number
  mediaFiles: MediaFile[]
}

export function copyNoteText({ giver, date }: CopyNote): string {
  return `overgenomen uit gedeelde boom van ${giver}, ${date}`
}

/** The current day in UTC as the copy note writes it. */
export function copyDate(now: Date): string {
  return now.toISOString().slice(0, 10)
}

const PERSON_RECORD = /^0 @[^@]+@ INDI\s*$/
const TRAILER = /^0 TRLR\s*$/

/** Cites the copy source on every person record and adds that source before the trailer. */
export function addCopySource(text: string, title: string): string {
  const out: string[] = []
  for (const line of text.split(/\r?\n/)) {
    if (TRAILER.test(line)) out.push(`0 ${COPY_SOURCE_XREF} SOUR`, `1 TITL ${title}`)
    out.push(line)
    if (PERSON_RECORD.test(line)) out.push(`1 SOUR ${COPY_SOURCE_XREF}`)
  }
  return out.join('\n')
}

/** The copy's text for the chosen persons: shielded ones are dropped, living ones left out by the export. */
export async function copyText(db: Pick<TreeDb, 'query' | 'queryRows'>, personIds: readonly string[], note: CopyNote, now?: Date): Promise<CopyText> {
  const chosen = [...new Set(personIds)]
  const shieldedRows = await db.query<{ id: string }>('SELECT id FROM persons WHERE privacy = ?', ['shielded'])
  const shieldedIds = new Set(shieldedRows.map((row) => row.id))
  const kept = chosen.filter((id) => !shieldedIds.has(id))
  const result = await exportGedcom(db, {
    version: '5.5.1',
    personIds: kept,
    privacy: 'omit',
    media: true,
    fileName: 'kopie.ged',
    witnessStyle: 'asso',
    ...(now ? { now } : {}),
  })
  const title = copyNoteText(note).replace(/[\r\n]+/g, ' ').trim()
  return {
    text: addCopySource(result.text, title),
    title,
    persons: result.persons,
    shielded: chosen.length - kept.length,
    living: result.omitted,
    mediaFiles: result.mediaFiles,
  }
}
