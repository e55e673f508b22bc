import { containsPattern } from '@/tree/likePattern'
import type { TreeDb } from '@/tree/TreeDb'

export interface SourceView {
  id: string
  title: string
  author: string | null
  publisher: string | null
  abbreviation: string | null
  repository: string | null
  archiveRef: string | null
  url: string | null
  note: string | null
  citationCount: number
}

interface SourceRow {
  id: string
  title: string
  author: string | null
  publisher: string | null
  abbreviation: string | null
  repository: string | null
  archive_ref: string | null
  url: string | null
  note: string | null
  citation_count: number
  [column: string]: string | number | null
}

/**
 * Sources whose title, author or abbreviation holds the text (signs taken literally),
 * by title, each with its number of citations; counted only for the page returned.
 */
export async function searchSources(db: Pick<TreeDb, 'query'>, text = '', limit = 500): Promise<SourceView[]> {
  const pattern = containsPattern(text.trim())
  const rows = await db.query<SourceRow>(
    'SELECT s.id, s.title, s.author, s.publisher, s.abbreviation, s.repository, s.archive_ref, s.url, s.note, ' +
      '(SELECT COUNT(*) FROM citations c WHERE c.source_id = s.id) AS citation_count FROM sources s ' +
      "WHERE s.title LIKE ? ESCAPE '\\' OR s.author LIKE ? ESCAPE '\\' OR s.abbreviation LIKE ? ESCAPE '\\' " +
      'ORDER BY s.title COLLATE NOCASE, s.id LIMIT ?',
    [pattern, pattern, pattern, limit],
  )
  return rows.map((row) => ({
    id: row.id,
    title: row.title,
    author: row.author,
    publisher: row.publisher,
    abbreviation: row.abbreviation,
    repository: row.repository,
    archiveRef: row.archive_ref,
    url: row.url,
    note: row.note,
    citationCount: row.citation_count,
  }))
}
