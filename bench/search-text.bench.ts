// How long a full-text search takes on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1): two words,
// a given name and a surname, with spelling variants on and similar names off, as the
// search panel starts, the first one right after the tree opens and then again; and one
// short word that begins many names, alone and as the command palette asks for it (five kinds
// of record, which leave out most of that word's entries, and the palette's limit). The tree is
// opened as the app opens it, with the search's warm-up done (a first search comes at least
// 150 ms after the tree opens).
// The first search is also timed on a file the system has not kept in its cache (as after
// a restart): its pages are dropped from the cache (python3's posix_fadvise) before it opens.
// Run: npx vitest bench --run --project backend bench/search-text.bench.ts
// Prints "search-text-first-<size>: N ms" (the first search of the opened tree),
// "search-text-<size>: N ms", "search-text-common-<size>: N ms" and "search-text-palette-<size>: N ms"
// (medians of 5 runs), and "search-text-first-uncached-<size>: N ms" and "search-text-common-first-uncached-<size>: N ms"
// (the first search of the uncached file, and the common word as the first search of another).
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { searchText, type SearchOptions } from '@/search/text/queries/searchText'
import { warmTextSearch } from '@/search/text/queries/warmTextSearch'
import { treeHost } from '@/tree/treeHost'
import { benchSizes, runOnce, timed } from './support/benchRun'
import { benchSearchTreeFolder } from './support/searchTrees'

const SIZES = benchSizes()
const RUNS = 5
/** The kinds and the limit of the command palette's search (textHitSearches). */
const palette: SearchOptions = { types: ['fact', 'source', 'note', 'media', 'place'], limit: 60 }

const { home } = useBackend()
const lines: string[] = []

/** Asks the system to drop the file's pages from its cache; the next reads go to the disk. */
function dropFromCache(file: string): void {
  const script = 'import os, sys\nfd = os.open(sys.argv[1], os.O_RDONLY)\nos.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)'
  execFileSync('python3', ['-c', script, file])
}

/** The first search of `text` in the tree opened anew after its file left the system's cache. */
async function firstUncached(folder: string, text: string): Promise<number> {
  dropFromCache(join(folder, 'tree.sqlite'))
  const db = await treeHost.open(folder)
  await warmTextSearch(db)
  const took = await timed(1, () => searchText(db, text))
  await treeHost.close(db)
  return took
}

bench(
  'search-text',
  async () => {
    for (const persons of SIZES) {
      const folder = await benchSearchTreeFolder(home, persons)
      const db = await treeHost.open(folder)
      await warmTextSearch(db)
      lines.push(`search-text-first-${persons}: ${Math.round(await timed(1, () => searchText(db, 'Hendrik Bakker')))} ms`)
      lines.push(`search-text-${persons}: ${Math.round(await timed(RUNS, () => searchText(db, 'Hendrik Bakker')))} ms`)
      lines.push(`search-text-common-${persons}: ${Math.round(await timed(RUNS, () => searchText(db, 'jan')))} ms`)
      lines.push(`search-text-palette-${persons}: ${Math.round(await timed(RUNS, () => searchText(db, 'jan', palette)))} ms`)
      await treeHost.close(db)
      lines.push(`search-text-first-uncached-${persons}: ${Math.round(await firstUncached(folder, 'Hendrik Bakker'))} ms`)
      lines.push(`search-text-common-first-uncached-${persons}: ${Math.round(await firstUncached(folder, 'jan'))} ms`)
    }
  },
  runOnce(lines),
)
