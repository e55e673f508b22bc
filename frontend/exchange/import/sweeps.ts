// The last passes: records nothing used, lines nothing read, and the accounting
// that proves every line went somewhere.

import { NO_NODE, type GedcomDocument, type GedcomNode, type RecordList } from '../gedcom'
import type { ImportContext } from './importContext'
import { TREE_TARGET, type LineAccounting, type TargetType } from './importModel'
import { stepEnds, type Steps } from '@/shell/lib/pacer'

/** A pass over every node reaches a point where it may pause once in this many nodes: a large file has millions. */
const NODES_PER_STEP = 1 << 16
const nodeStepEnds = (index: number) => index % NODES_PER_STEP === NODES_PER_STEP - 1

/** Pass 12: HEAD and TRLR are read by the preview; every other unused record is kept on the tree. */
export function* sweepRecords(context: ImportContext, records: RecordList): Steps<void> {
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (record.tag === 'HEAD' || record.tag === 'TRLR') context.consumeAll(record)
    else if (!record.done) context.storeExtension(record, 'tree', '', record.tag === 'SUBM')
  }
}

/**
 * Pass 13: a line below a consumed line that its mapping did not read is kept on
 * the nearest row above it, so the export writes it back with that row.
 */
export function* sweepResidue(context: ImportContext, document: GedcomDocument): Steps<void> {
  // Over the store in file order, which is the order of a walk down the tree: the
  // owner of each open level kept by level, and a subtree passed over whole
  // once it is stored, or when it was not to be entered. An owner is kept as its
  // node, its id read only for a line left over: most files have few.
  const { nodes } = document
  const ownerTypes: TargetType[] = []
  const ownerNodes: number[] = []
  const ownerId = (node: number) => (node === NO_NODE ? TREE_TARGET.id : nodes.ownerIdOf(node)!)
  let passOverBelow = Infinity
  for (let index = 0; index < nodes.count; index++) {
    if (nodeStepEnds(index)) yield
    const level = nodes.levels[index]
    if (level > passOverBelow) continue
    passOverBelow = Infinity
    const done = nodes.isDone(index)
    if (nodes.isExt(index) || (level === 0 && !done)) {
      passOverBelow = level
      continue
    }
    const ownerType = level === 0 ? TREE_TARGET.type : ownerTypes[level - 1]
    const ownerNode = level === 0 ? NO_NODE : ownerNodes[level - 1]
    if (!done) {
      context.storeExtension(nodes.node(index), ownerType, ownerId(ownerNode))
      passOverBelow = level
      continue
    }
    const ownType = nodes.ownerTypeOf(index) as TargetType | null
    ownerTypes[level] = ownType ?? ownerType
    ownerNodes[level] = ownType === null ? ownerNode : index
  }
}

export function* accountLines(document: GedcomDocument): Steps<LineAccounting> {
  const { nodes } = document
  const accounting: LineAccounting = { total: document.totalLines, mapped: 0, extensions: 0, skipped: document.malformed.length }
  for (let index = 0; index < nodes.count; index++) {
    if (nodeStepEnds(index)) yield
    if (nodes.isExt(index)) accounting.extensions += nodes.lineCount(index)
    else accounting.mapped += nodes.lineCount(index)
  }
  return accounting
}
