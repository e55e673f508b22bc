// How long a full-text search with similar names takes on trees of 10,000 and 100,000 (and 1,000,000 with BENCH_MILLION=1)
// persons: a misspelt surname, found through the names of the tree that look or sound alike.
// The search panel keeps the tree's name words between searches and brings them up to
// date from each change; the first search reads the distinct names, and all name rows
// are read behind it, which the later lines give time to end.
// Run: npx vitest bench --run --project backend bench/search-fuzzy.bench.ts
// Prints "search-fuzzy-<size>: N ms" and "search-fuzzy-after-edit-<size>: N ms" (a name
// edited, then the search; medians of 5 runs) and "search-fuzzy-first-<size>: N ms".
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { updateName } from '@/records/persons/commands'
import { NameVocabularyCache } from '@/search/text/nameVocabularyCache'
import { searchText } from '@/search/text/queries/searchText'
import { createTreeEvents, dataChangeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { benchIdOf } from './personTrees'
import { benchSizes, median, runOnce, timed } from './support/benchRun'
import { benchSearchTree } from './support/searchTrees'

const SIZES = benchSizes()
const RUNS = 5
/** Time for the name rows read behind the first search, on a busy machine too. */
const settleMs = 5_000

const { home } = useBackend()
const lines: string[] = []

bench(
  'search-fuzzy',
  async () => {
    for (const persons of SIZES) {
      const db = await benchSearchTree(home, persons)
      await searchText(db, 'warm')
      const cache = new NameVocabularyCache()
      const events = createTreeEvents()
      for (const event of dataChangeEvents) events.on(event, (payload) => cache.changed(db, 'commandId' in payload ? [payload.commandId] : null))
      const bus = new CommandBus(db, events)
      const search = () => searchText(db, 'Hoekstre', { useFuzzy: true, nameVocabulary: (tree) => cache.of(tree) })
      lines.push(`search-fuzzy-first-${persons}: ${Math.round(await timed(1, search))} ms`)
      await new Promise((resolve) => setTimeout(resolve, settleMs))
      lines.push(`search-fuzzy-${persons}: ${Math.round(await timed(RUNS, search))} ms`)
      const afterEdit: number[] = []
      for (let run = 0; run < RUNS; run++) {
        await bus.execute(updateName, { id: benchIdOf('name', run * 7), patch: { surname: `Hoekstra${run}` } })
        afterEdit.push(await timed(1, search))
      }
      lines.push(`search-fuzzy-after-edit-${persons}: ${Math.round(median(afterEdit))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
