// SOUR lines that cite: a citation row, with a shared source row for inline sources.

import type { GedcomNode } from '../gedcom'
import type { ImportContext } from './importContext'
import type { ImportRow, TargetType } from './importModel'
import { firstChild, NOT_A_POINTER, pointedRecord, readQuality, trimmedOrNull, VOID_RECORD } from './nodeValues'

const UNTITLED = '(zonder titel)'

function inlineSourceId(context: ImportContext, value: string): string {
  const title = value.trim() || UNTITLED
  const key = title.toLowerCase()
  const known = context.inlineSources.get(key)
  if (known) return known
  const id = context.newId()
  context.rows.add('sources', { id, title, created_at: context.now, updated_at: context.now })
  context.inlineSources.set(key, id)
  return id
}

export function addCitation(context: ImportContext, type: TargetType, targetId: string, node: GedcomNode): void {
  context.consume(node)
  let sourceId: string
  const source = pointedRecord(node.store, node.index, context.sourceIds)
  if (source !== NOT_A_POINTER) {
    if (source < 0) {
      if (source !== VOID_RECORD) context.warn('missing-source', `Bron ${node.value} bestaat niet`, node.line, { pointer: node.value })
      return
    }
    sourceId = context.sourceIds.idAt(source)
  } else {
    sourceId = inlineSourceId(context, node.value)
  }

  const id = context.newId()
  const citation: ImportRow = {
    id,
    source_id: sourceId,
    target_type: type,
    target_id: targetId,
    page: null,
    quality: null,
    date_kind: null,
    date1: null,
    text: null,
    sort_order: context.rows.count('citations'),
  }
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.done) continue
    if (child.tag === 'PAGE') {
      context.consume(child)
      citation.page = trimmedOrNull(child.value)
    } else if (child.tag === 'QUAY') {
      context.consume(child)
      const quality = readQuality(child.value)
      if (quality !== null) citation.quality = quality
    } else if (child.tag === 'DATA') {
      context.consume(child)
      const date = firstChild(child, 'DATE')
      if (date) {
        context.consume(date)
        const columns = context.dateOf(date.value)
        citation.date_kind = columns.date_kind
        citation.date1 = columns.date1
      }
      const text = firstChild(child, 'TEXT')
      if (text) {
        context.consume(text)
        citation.text = trimmedOrNull(text.value)
      }
      context.storeRemainder(child, 'citation', id)
    } else if (child.tag === 'TEXT') {
      context.consume(child)
      citation.text = trimmedOrNull(child.value)
    }
  }
  context.rows.add('citations', citation)
  context.owns(node, 'citation', id)
  context.storeRemainder(node, 'citation', id)
}
