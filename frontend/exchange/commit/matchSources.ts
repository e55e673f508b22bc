// In a merge, an imported source that the tree already holds with the same texts
// becomes the tree's: importing or copying the same persons again cites it instead
// of adding it once more.
import type { TreeDb } from '@/tree/TreeDb'
import { IMPORT_TABLES, type ImportRow, type ImportRows } from '../import'

const SOURCE_COLUMNS = ['title', 'author', 'publisher', 'abbreviation', 'repository', 'archive_ref', 'url', 'note'] as const

function sourceKey(row: Record<string, unknown>): string {
  return JSON.stringify(SOURCE_COLUMNS.map((column) => String(row[column] ?? '').trim()))
}

export async function matchSources(db: Pick<TreeDb, 'query'>, rows: ImportRows): Promise<void> {
  const tree = await db.query<Record<string, string | null>>(`SELECT id, ${SOURCE_COLUMNS.join(', ')} FROM sources`)
  const byKey = new Map(tree.map((source) => [sourceKey(source), String(source.id)]))
  const matched = new Map<string, string>()
  rows.sources = rows.sources.filter((source) => {
    const match = byKey.get(sourceKey(source))
    if (match !== undefined) matched.set(String(source.id), match)
    return match === undefined
  })
  if (matched.size === 0) return
  rows.citations = rows.citations.map((citation) => {
    const match = matched.get(String(citation.source_id))
    return match === undefined ? citation : { ...citation, source_id: match }
  })
  // What hangs on a matched source (its notes, media, extra lines) the tree's source already has.
  const hangsOnMatched = (row: ImportRow) => !(row.target_type === 'source' && matched.has(String(row.target_id)))
  for (const table of IMPORT_TABLES) {
    if (rows[table].some((row) => row.target_type === 'source')) rows[table] = rows[table].filter(hangsOnMatched)
  }
}
