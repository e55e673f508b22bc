// The parsed form of a GEDCOM file, shared by every reader: GEDCOM itself and
// the converters of GEDCOM X and Gramps XML.

import type { GedcomNode, NodeStore } from './nodeStore'

/** Why a line was left out of the node tree. */
export type SkipReason = 'malformed' | 'level-jump' | 'too-deep' | 'too-long'

export interface SkippedLine {
  line: number
  /** The first 80 characters of the line. */
  text: string
  reason: SkipReason
}

export type GedcomVersion = '7.0' | '5.5.1' | '5.5' | 'unknown'

export interface GedcomDocument {
  version: GedcomVersion
  /** Every node of the document. */
  nodes: NodeStore
  records: GedcomNode[]
  head: GedcomNode | null
  /** Non-blank lines. */
  totalLines: number
  malformed: SkippedLine[]
}

/** A node as the converters build it, before line numbers are given. */
export interface NodeSpec {
  tag: string
  value: string | null
  children: NodeChild[]
  /** A raw identifier without at-signs. */
  xref?: string
}

/** Lets a converter write `condition && nodeSpec(...)`. */
export type NodeChild = NodeSpec | false | null | undefined | ''

/**
 * The document of the nodes in a store. Its list of record handles is made when first
 * asked for: the import reads the records from the store instead, so that no handle
 * per record is held while it runs.
 */
export function storeDocument(nodes: NodeStore, version: GedcomVersion, head: GedcomNode | null, totalLines: number, malformed: SkippedLine[]): GedcomDocument {
  let records: GedcomNode[] | undefined
  return {
    version,
    nodes,
    get records() {
      if (records === undefined) {
        const list = nodes.recordList()
        // The head among them is the document's own handle.
        records = Array.from({ length: list.length }, (_, at) => {
          const record = list.at(at)!
          return record.index === head?.index ? head : record
        })
      }
      return records
    },
    head,
    totalLines,
    malformed,
  }
}

/** The first HEAD record, read from the store without the document's handles. */
export function headOf(nodes: NodeStore): GedcomNode | null {
  const list = nodes.recordList()
  for (let at = 0; at < list.length; at++) {
    const record = list.at(at)!
    if (record.tag === 'HEAD') return record
  }
  return null
}
