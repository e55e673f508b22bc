// The last passes: records nothing used, lines nothing read, and the accounting
// that proves every line went somewhere.

import type { GedcomDocument, GedcomNode } from '../gedcom'
import { forEachNode, type ImportContext } from './importContext'
import { TREE_TARGET, type LineAccounting, type TargetType } from './importModel'

/** Pass 12: HEAD and TRLR are read by the preview; every other unused record is kept on the tree. */
export function sweepRecords(context: ImportContext, records: GedcomNode[]): void {
  for (const record of records) {
    if (record.tag === 'HEAD' || record.tag === 'TRLR') context.consumeAll(record)
    else if (!record.done) context.storeExtension(record, 'tree', '', record.tag === 'SUBM')
  }
}

/**
 * Pass 13: a line below a consumed line that its mapping did not read is kept on
 * the nearest row above it, so the export writes it back with that row.
 */
export function sweepResidue(context: ImportContext, records: GedcomNode[]): void {
  // Stacks side by side, children pushed last first so lines are kept in file order;
  // the owner as two plain values, not an object per node.
  const nodes: GedcomNode[] = []
  const ownerTypes: TargetType[] = []
  const ownerIds: string[] = []
  for (let i = records.length - 1; i >= 0; i--) {
    if (!records[i].done || records[i].ext) continue
    nodes.push(records[i])
    ownerTypes.push(TREE_TARGET.type)
    ownerIds.push(TREE_TARGET.id)
  }
  while (nodes.length > 0) {
    const node = nodes.pop()!
    let ownerType = ownerTypes.pop()!
    let ownerId = ownerIds.pop()!
    if (node.ext) continue
    if (!node.done) {
      context.storeExtension(node, ownerType, ownerId)
      continue
    }
    if (node.ownerType !== null) {
      ownerType = node.ownerType as TargetType
      ownerId = node.ownerId!
    }
    for (let i = node.children.length - 1; i >= 0; i--) {
      nodes.push(node.children[i])
      ownerTypes.push(ownerType)
      ownerIds.push(ownerId)
    }
  }
}

export function accountLines(document: GedcomDocument): LineAccounting {
  const accounting: LineAccounting = { total: document.totalLines, mapped: 0, extensions: 0, skipped: document.malformed.length }
  for (const record of document.records) {
    forEachNode(record, (node) => {
      if (node.ext) accounting.extensions += node.lines
      else accounting.mapped += node.lines
    })
  }
  return accounting
}
