// The notes, citations and media of a line that became a row, in file order.

import { NO_NODE, type GedcomNode } from '../gedcom'
import { addCitation } from './citations'
import type { ImportContext } from './importContext'
import type { TargetType } from './importModel'
import { linkMedia } from './media'
import { addNote } from './notes'

/** Reads the NOTE, SNOTE, SOUR and OBJE lines below `node` not read yet; by number, as most lines are none of these. */
export function addAttachments(context: ImportContext, type: TargetType, id: string, node: GedcomNode): void {
  const { store } = node
  for (let child = store.firstChild(node.index); child !== NO_NODE; child = store.nextSibling(child)) {
    if (store.isDone(child)) continue
    const tag = store.tagOf(child)
    if (tag === 'NOTE' || tag === 'SNOTE') addNote(context, type, id, store.node(child))
    else if (tag === 'SOUR') addCitation(context, type, id, store.node(child))
    else if (tag === 'OBJE') linkMedia(context, type, id, store.node(child))
  }
}
