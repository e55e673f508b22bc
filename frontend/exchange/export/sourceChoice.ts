// Which sources an export under privacy writes. A source that rows of the tree cite,
// but none of the rows written, is left out: its title and text often name the person
// it was made for ("Geboorteakte …"), and that person is left out or reduced to a name.
// A source nothing cites names no one the export leaves out and is written as always.
// Its repository, notes and media objects are written only where a written record
// names them, so they go with it.

import type { ExportIndex } from './exportIndex'
import { COLUMN, text, type ExportRow } from './exportTables'

const { citations: CITATION, extensions: EXTENSION, media_links: MEDIA_LINK, notes: NOTE } = COLUMN

const ID = 0
const POINTER = /@([^@\s]+)@/g

export class SourceChoice {
  private readonly cited = new Set<string>()
  /** Identifiers that stored lines written so far point at. */
  private readonly pointedAt = new Set<string>()

  constructor(
    private readonly index: ExportIndex,
    private readonly media: boolean,
  ) {}

  /** A citation of the source was written. */
  cite(sourceId: string): void {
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
  choose(sources: readonly ExportRow[], xrefOf: ReadonlyMap<string, string>, namedMedia: readonly ExportRow[]): ExportRow[] {
    const citedInTree = new Set(this.index.tables.citations.map((row) => text(row[CITATION.source_id])))
    for (const row of this.index.tables.extensions) if (text(row[EXTENSION.target_type]) === 'tree') this.storedLines(text(row[EXTENSION.raw_lines]))
    for (const media of namedMedia) this.storedLinesOf('media', text(media[ID]))
    const kept = new Set<string>()
    // The stored lines of a source that stays may point at another source, which then stays too.
    for (let grew = true; grew; ) {
      grew = false
      for (const source of sources) {
        const id = text(source[ID])
        if (kept.has(id) || !(this.cited.has(id) || !citedInTree.has(id) || this.pointedAt.has(xrefOf.get(id)!))) continue
        kept.add(id)
        grew = true
        this.storedLinesOfSource(id)
      }
    }
    return sources.filter((source) => kept.has(text(source[ID])))
  }

  /** The stored lines a source record is written with, and those of the media objects it names. */
  private storedLinesOfSource(sourceId: string): void {
    this.storedLinesOf('source', sourceId)
    if (!this.media) return
    for (const link of this.index.mediaLinksOf('source', sourceId)) {
      this.storedLinesOf('media_link', text(link[ID]))
      this.storedLinesOf('media', text(link[MEDIA_LINK.media_id]))
    }
  }

  /** A target's own stored lines and those of its notes. */
  private storedLinesOf(type: string, id: string): void {
    for (const row of this.index.extensionsOf(type, id)) this.storedLines(text(row[EXTENSION.raw_lines]))
    for (const note of this.index.notesOf(type, id)) {
      if (text(note[NOTE.field]) === '') for (const row of this.index.extensionsOf('note', text(note[ID]))) this.storedLines(text(row[EXTENSION.raw_lines]))
    }
  }
}
