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
