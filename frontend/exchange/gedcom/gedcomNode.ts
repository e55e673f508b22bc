// The parsed form of a GEDCOM file, shared by every reader: GEDCOM itself and
// the converters of GEDCOM X and Gramps XML.

export interface GedcomNode {
  level: number
  /** With its at-signs as written, such as @I12@. */
  xref: string | null
  /** Upper-cased. */
  tag: string
  /** CONT lines joined with a line break, CONC lines without. */
  value: string
  children: GedcomNode[]
  /** 1-based physical line of the node itself (blank lines count). */
  line: number
  /** 1 plus the CONT and CONC lines joined into the value. */
  lines: number
  /** Set by the import mapping: the node was consumed or stored. */
  done: boolean
  /** Set by the import mapping: the node was stored as an extension. */
  ext: boolean
  /**
   * Set by the import mapping on a node that became a row: the row's target type
   * and id, where lines left below the node are kept.
   */
  ownerType: string | null
  ownerId: string | null
}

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
 * Most nodes have no children; they share one frozen empty list until their
 * first child comes (large files hold millions of nodes).
 */
const NO_CHILDREN: GedcomNode[] = Object.freeze([]) as unknown as GedcomNode[]

export function makeNode(level: number, xref: string | null, tag: string, value: string, line: number): GedcomNode {
  return { level, xref, tag, value, children: NO_CHILDREN, line, lines: 1, done: false, ext: false, ownerType: null, ownerId: null }
}

export function appendChild(parent: GedcomNode, child: GedcomNode): void {
  if (parent.children === NO_CHILDREN) parent.children = [child]
  else parent.children.push(child)
}
