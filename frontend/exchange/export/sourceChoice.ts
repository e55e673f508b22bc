// Which sources an export under privacy writes. A source that rows of the tree cite,
// but none of the rows written, is left out: its title and text often name the person
// it was made for ("Geboorteakte …"), and that person is left out or reduced to a name.
// A source nothing cites names no one the export leaves out and is written as always.
// Its repository, notes and media objects are written only where a written record
// names them, so they go with it.

import type { ExportIndex } from './exportIndex'
import { COLUMN, rowKey, text, type ExportRow, type RowKey } from './exportTables'

const { citations: CITATION, extensions: EXTENSION, media_links: MEDIA_LINK, notes: NOTE } = COLUMN

const ID = 0
const POINTER = /@([^@\s]+)@/g

export class SourceChoice {
  private readonly cited = new Set<RowKey>()
  /** Identifiers that stored lines written so far point at. */
  private readonly pointedAt = new Set<string>()

  constructor(
    private readonly index: ExportIndex,
    private readonly media: boolean,
  ) {}

  /** A citation of the source was written. */
  cite(sourceId: RowKey): void {
    this.cited.add(sourceId)
  }

  /** Stored lines were written; a source they point at stays, so that no pointer is left dangling. */
  storedLines(lines: string): void {
    for (const [, xref] of lines.matchAll(POINTER)) this.pointedAt.add(xref)
  }

  /**
   * The sources to write, in their order, once every individual and family record is
   * written; `namedMedia`: the media objects those records name.
   */
  choose(sources: readonly ExportRow[], xrefOf: ReadonlyMap<RowKey, string>, namedMedia: readonly ExportRow[]): ExportRow[] {
    const citedInTree = new Set(this.index.tables.citations.map((row) => rowKey(row[CITATION.source_id])))
    for (const row of this.index.tables.extensions) if (text(row[EXTENSION.target_type]) === 'tree') this.storedLines(text(row[EXTENSION.raw_lines]))
    for (const media of namedMedia) this.storedLinesOf('media', rowKey(media[ID]))
    const kept = new Set<RowKey>()
    // The stored lines of a source that stays may point at another source, which then stays too.
    for (let grew = true; grew; ) {
      grew = false
      for (const source of sources) {
        const id = rowKey(source[ID])
        if (kept.has(id) || !(this.cited.has(id) || !citedInTree.has(id) || this.pointedAt.has(xrefOf.get(id)!))) continue
        kept.add(id)
        grew = true
        this.storedLinesOfSource(id)
      }
    }
    return sources.filter((source) => kept.has(rowKey(source[ID])))
  }

  /** The stored lines a source record is written with, and those of the media objects it names. */
  private storedLinesOfSource(sourceId: RowKey): void {
    this.storedLinesOf('source', sourceId)
    if (!this.media) return
    for (const link of this.index.mediaLinksOf('source', sourceId)) {
      this.storedLinesOf('media_link', rowKey(link[ID]))
      this.storedLinesOf('media', rowKey(link[MEDIA_LINK.media_id]))
    }
  }

  /** A target's own stored lines and those of its notes. */
  private storedLinesOf(type: string, id: RowKey): void {
    for (const row of this.index.extensionsOf(type, id)) this.storedLines(text(row[EXTENSION.raw_lines]))
    for (const note of this.index.notesOf(type, id)) {
      if (text(note[NOTE.field]) === '') for (const row of this.index.extensionsOf('note', rowKey(note[ID]))) this.storedLines(text(row[EXTENSION.raw_lines]))
    }
  }
}
