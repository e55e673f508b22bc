// The first search of a tree would open the full-text index, read the thesaurus table
// and find the index's pages on disk only, when the system has not read the file
// lately; reading them costs a fraction of a second of a large tree's opening.
import type { TreeDb } from '@/tree/TreeDb'
import { partsOf } from './searchText'

/**
 * Opens the full-text index (a match of nothing), reads the thesaurus table as a search
 * does and reads every page of the index's word lists and of their directory; answers nothing.
 * A large index is searched in parts side by side: as many more reads open the index at once,
 * so that each part finds a reader with the index open. A smaller one is searched by one read,
 * which had better find the reader whose cache holds the index.
 */
export async function warmTextSearch(db: Pick<TreeDb, 'query'>): Promise<void> {
  const others = (await partsOf(db)) - 1
  const opening = Array.from({ length: others }, () => db.query(`SELECT count(*) AS hits FROM search_index WHERE search_index MATCH '""'`))
  await Promise.all([
    db.query(
      "SELECT (SELECT count(*) FROM name_variants WHERE lower(variant) = '' OR lower(canonical) = '') AS forms, " +
        `(SELECT count(*) FROM search_index WHERE search_index MATCH '""') AS hits, ` +
        // length() of each block reads its page; the blocks are smaller than a page, so none overflows.
        '(SELECT sum(length(block)) FROM search_index_data) AS lists, (SELECT count(pgno) FROM search_index_idx) AS terms',
    ),
    ...opening,
  ])
}
