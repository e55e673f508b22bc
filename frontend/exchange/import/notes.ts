// NOTE and SNOTE lines, inline or pointing to a note record, become note rows.

import type { GedcomNode } from '../gedcom'
import type { ImportContext } from './importContext'
import type { TargetType } from './importModel'
import { nodePointerId, VOID_POINTER } from './nodeValues'

export function addNote(context: ImportContext, type: TargetType, targetId: string, node: GedcomNode): void {
  context.consume(node)
  let text: string
  const xref = nodePointerId(node.store, node.index)
  if (xref !== null) {
    const record = context.noteRecords.get(xref)
    if (!record) {
      if (xref !== VOID_POINTER) context.warn('missing-note', `Notitie ${node.value} bestaat niet`, node.line, { pointer: node.value })
      return
    }
    context.consume(record)
    text = record.value
    if (!context.storedNoteRecords.has(xref)) {
      context.storedNoteRecords.add(xref)
      context.owns(record, 'note', xref)
      context.storeRemainder(record, 'note', xref)
    }
  } else {
    text = node.value
    context.owns(node, type, targetId)
    context.storeRemainder(node, type, targetId)
  }
  if (text.trim() === '') return
  context.rows.add('notes', {
    id: context.newId(),
    target_type: type,
    target_id: targetId,
    field: null,
    text,
    sort_order: context.rows.count('notes'),
    created_at: context.now,
    updated_at: context.now,
  })
}
