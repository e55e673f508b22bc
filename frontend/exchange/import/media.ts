// OBJE lines and records become media rows and their links. A file path is only
// recorded for the commit to look for; nothing here opens it.

import { mediaTypeOfForm, type GedcomNode, type RecordList } from '../gedcom'
import type { ImportContext } from './importContext'
import type { TargetType } from './importModel'
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import { addNote } from './notes'
import { firstChild, nodePointerId, trimmedOrNull, VOID_POINTER } from './nodeValues'

export function mediaFromRecord(context: ImportContext, node: GedcomNode): string {
  context.consume(node)
  const file = firstChild(node, 'FILE')
  // GEDCOM 5.5 puts FORM beside FILE, 5.5.1 and 7.0 under it.
  const form = (file && firstChild(file, 'FORM')) ?? firstChild(node, 'FORM')
  const title = (file && firstChild(file, 'TITL')) ?? firstChild(node, 'TITL')
  for (const read of [file, form, title]) if (read) context.consume(read)
  const mime = (form && mediaTypeOfForm(form.value)) ?? null

  const id = context.newId()
  const path = filePath(file?.value.trim() ?? '', context.filesAreUris)
  context.rows.add('media', {
    id,
    file_name: '',
    // The path as the file names it: when the commit finds no file, it is all the row keeps of it.
    original_name: trimmedOrNull(path),
    mime,
    title: trimmedOrNull(title?.value),
    publish: 1,
    created_at: context.now,
  })
  if (path !== '') context.mediaRefs.push({ mediaId: id, path, line: node.line })
  else context.warn('media-no-file', 'Een mediarecord heeft geen bestandsnaam', node.line)

  context.owns(node, 'media', id)
  // A form word that names no known type (wav, URL) is kept; the export puts it back under FILE.
  if (form && mime === null && form.value.trim() !== '') context.storeExtension(form, 'media', id)
  for (let child = node.firstChild; child; child = child.nextSibling) if (!child.done && child.tag === 'NOTE') addNote(context, 'media', id, child)
  context.storeRemainder(node, 'media', id)
  return id
}

/** A 7.0 FILE is a URI reference: its escapes stand for the characters of the path. */
function filePath(value: string, uri: boolean): string {
  if (!uri) return value
  try {
    return decodeURIComponent(value)
  } catch {
    return value
  }
}

export function linkMedia(context: ImportContext, type: TargetType, targetId: string, node: GedcomNode): void {
  context.consume(node)
  let mediaId: string
  const xref = nodePointerId(node.store, node.index)
  if (xref !== null) {
    const known = context.mediaIds.get(xref)
    if (known) mediaId = known
    else {
      const record = context.mediaRecords.get(xref)
      if (!record) {
        if (xref !== VOID_POINTER) context.warn('missing-media', `Mediabestand ${node.value} bestaat niet`, node.line, { pointer: node.value })
        return
      }
      mediaId = mediaFromRecord(context, record)
      context.mediaIds.set(xref, mediaId)
    }
  } else {
    mediaId = mediaFromRecord(context, node)
  }
  const targetKey = `${type}:${targetId}`
  const primary = !context.mediaLinkTargets.has(targetKey)
  context.mediaLinkTargets.add(targetKey)
  const id = context.newId()
  context.rows.add('media_links', {
    id,
    media_id: mediaId,
    target_type: type,
    target_id: targetId,
    is_primary: primary ? 1 : 0,
    sort_order: context.rows.count('media_links'),
  })
  // Lines under a pointer (a 7.0 TITL or CROP) describe this link: on its owner they would read back as the owner's facts.
  context.storeRemainder(node, 'media_link', id)
}

/** Pass 11: media records that no pointer used still become media rows. */
export function* mapMediaRecords(context: ImportContext, records: RecordList): Steps<void> {
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (record.tag !== 'OBJE' || !record.hasXref || record.done) continue
    const id = mediaFromRecord(context, record)
    const xref = record.xrefId!
    if (!context.mediaIds.has(xref)) context.mediaIds.set(xref, id)
  }
}
