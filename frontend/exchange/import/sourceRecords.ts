// Pass 10: source records with their repositories.

import type { GedcomNode, RecordList } from '../gedcom'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import { linkMedia } from './media'
import { addNote } from './notes'
import { firstChild, nodePointerId, trimmedOrNull } from './nodeValues'

const TITLE_FROM_TEXT_LENGTH = 80

function titleOf(title: GedcomNode | undefined, text: GedcomNode | undefined): string | null {
  if (title) return trimmedOrNull(title.value)
  if (!text) return null
  return trimmedOrNull(text.value.split('\n')[0].trim().slice(0, TITLE_FROM_TEXT_LENGTH))
}

function readRepository(context: ImportContext, source: ImportRow, repo: GedcomNode): void {
  context.consume(repo)
  const xref = nodePointerId(repo.store, repo.index)
  if (xref === null) {
    source.repository = trimmedOrNull(repo.value)
  } else {
    const record = context.repositoryRecords.get(xref)
    if (record) {
      const name = firstChild(record, 'NAME')
      source.repository = trimmedOrNull(name?.value)
      context.consume(record)
      if (name) context.consume(name)
      if (!context.storedRepositories.has(xref)) {
        context.storedRepositories.add(xref)
        context.owns(record, 'repository', xref)
        context.storeRemainder(record, 'repository', xref)
      }
    }
  }
  const callNumber = firstChild(repo, 'CALN')
  if (callNumber) {
    context.consume(callNumber)
    source.archive_ref = trimmedOrNull(callNumber.value)
  }
  context.storeRemainder(repo, 'source', source.id as string)
}

function mapSourceRecord(context: ImportContext, record: GedcomNode, id: string, xref: string | null): void {
  context.consume(record)
  const title = firstChild(record, 'TITL')
  const text = firstChild(record, 'TEXT')
  const abbreviation = firstChild(record, 'ABBR')
  const author = firstChild(record, 'AUTH')
  const publisher = firstChild(record, 'PUBL')
  const repo = firstChild(record, 'REPO')
  const web = firstChild(record, '_URL') ?? firstChild(record, 'WWW')
  for (const read of [title, text, abbreviation, author, publisher, web]) if (read) context.consume(read)

  const source: ImportRow = {
    id,
    title: titleOf(title, text) ?? '(zonder titel)',
    author: trimmedOrNull(author?.value),
    publisher: trimmedOrNull(publisher?.value),
    abbreviation: trimmedOrNull(abbreviation?.value),
    repository: null,
    archive_ref: null,
    url: trimmedOrNull(web?.value),
    note: text ? trimmedOrNull(text.value) : null,
    gedcom_xref: xref,
    created_at: context.now,
    updated_at: context.now,
  }
  context.owns(record, 'source', id)
  if (repo) readRepository(context, source, repo)
  if (!title && !text) context.warn('source-no-title', 'Een bron heeft geen titel', record.line)
  context.rows.add('sources', source)

  for (let child = record.firstChild; child; child = child.nextSibling) {
    if (child.done) continue
    if (child.tag === 'NOTE') addNote(context, 'source', id, child)
    else if (child.tag === 'OBJE') linkMedia(context, 'source', id, child)
    else if (child.tag === 'DATA') {
      context.consume(child)
      const dataText = firstChild(child, 'TEXT')
      if (dataText && source.note === null) {
        context.consume(dataText)
        source.note = trimmedOrNull(dataText.value)
      }
      context.storeRemainder(child, 'source', id)
    }
  }
  context.storeRemainder(record, 'source', id)
}

export function* mapSourceRecords(context: ImportContext, records: RecordList, xrefOf: (record: GedcomNode) => string | null): Steps<void> {
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (record.tag !== 'SOUR' || !record.hasXref) continue
    mapSourceRecord(context, record, context.recordId(record), xrefOf(record))
  }
}
