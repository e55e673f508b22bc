// The first search of a tree would open the full-text index and read the thesaurus table
// for the first time; both are cheap, so they are done as the tree opens.
import type { TreeDb } from '@/tree/TreeDb'

/** Opens the full-text index (a match of nothing) and reads the thesaurus table as a search does; answers nothing. */
export async function warmTextSearch(db: Pick<TreeDb, 'query'>): Promise<void> {
  await db.query(
    "SELECT (SELECT count(*) FROM name_variants WHERE lower(variant) = '' OR lower(canonical) = '') AS forms, " +
      `(SELECT count(*) FROM search_index WHERE search_index MATCH '""') AS hits`,
  )
}
