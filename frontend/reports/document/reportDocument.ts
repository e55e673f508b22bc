// The renderer-neutral form of every report: plain texts only, escaping belongs to
// the renderers, and privacy is already honoured by whoever built it.

export interface HeadingBlock {
  kind: 'heading'
  /** Level 1 is the document title. */
  level: 2 | 3
  text: string
}

export interface ParagraphBlock {
  kind: 'paragraph'
  text: string
}

export interface TableBlock {
  kind: 'table'
  /** Empty: no header row. */
  head: string[]
  rows: string[][]
}

export interface CloudBlock {
  kind: 'cloud'
  /** `weight` is a whole count of at least 1. */
  items: { text: string; weight: number }[]
}

export interface EntryBlock {
  kind: 'entry'
  number: string
  personId: string | null
  name: string
  remark: string
  lines: string[]
  notes: string[]
  /** A media file name of the tree. */
  photo: string | null
}

export type ReportBlock = HeadingBlock | ParagraphBlock | TableBlock | CloudBlock | EntryBlock

export interface IndexEntry {
  name: string
  sortKey: string
  /** In order of first appearance, without duplicates or empty numbers. */
  numbers: string[]
}

export interface ReportDocument {
  id: string
  title: string
  subtitle: string
  blocks: ReportBlock[]
  /** Footnote n is element n − 1. */
  footnotes: string[]
  index: IndexEntry[]
  warnings: string[]
}

export const reportSymbols = { birth: '*', baptism: '~', death: '†', burial: '⚰', marriage: '⚭', divorce: '⚮' } as const

export const heading = (level: 2 | 3, text: string): HeadingBlock => ({ kind: 'heading', level, text })
export const paragraph = (text: string): ParagraphBlock => ({ kind: 'paragraph', text })
export const table = (head: string[], rows: string[][]): TableBlock => ({ kind: 'table', head, rows })
