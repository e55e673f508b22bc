// What the ancestor booklet of eight generations costs on trees of 10,000 and 100,000
// persons (couples with four children each) that also hold one complete pedigree of eight
// generations above a person: loading its pages and writing the PDF,
// "booklet-8-generations-<persons>", with its page count.
// Run: npx vitest bench --run --project backend bench/booklet.bench.ts
// Prints that name with "N ms" (median of 3).
import { readFileSync } from 'node:fs'
import { createPinia, setActivePinia } from 'pinia'
import { bench, vi } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { bookletLabels } from '@/charts/booklet/bookletFile'
import { bookletPdf } from '@/charts/booklet/bookletPdf'
import { loadBookletPages } from '@/charts/booklet/loadBookletPages'
import { insertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree, insertInBatches } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const GENERATIONS = 8

const { home } = useBackend()
setActivePinia(createPinia())
const lines: string[] = []
// The page fetches the embedded font; here it comes from the disk it is built from.
const font = readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')
vi.stubGlobal('fetch', async () => new Response(font))

const stamps = { created_at: '2026-01-01T00:00:00.000Z', updated_at: '2026-01-01T00:00:00.000Z' }
const t = (key: string, values?: Record<string, unknown>) => `${key} ${JSON.stringify(values ?? {})}`

bench(
  'booklet',
  async () => {
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      await insertInBatches(db, function* () {
        for (let k = 1; k < 2 ** (GENERATIONS + 1); k++) {
          yield insertStatement('persons', { id: `k${k}`, sex: k % 2 ? 'F' : 'M', ...stamps })
          yield insertStatement('names', { id: `kn${k}`, person_id: `k${k}`, is_primary: 1, given: 'Voorouder', surname: `${k}` })
          yield insertStatement('facts', { id: `kb${k}`, owner_type: 'person', owner_id: `k${k}`, type: 'BIRT', date_kind: 'exact', date1: `${1900 - 25 * Math.floor(Math.log2(k))}-01-01`, ...stamps })
          if (k > 1) yield insertStatement('parent_child', { id: `kl${k}`, child_id: `k${Math.floor(k / 2)}`, parent_id: `k${k}` })
        }
      })
      let pages = 0
      const time = await timed(RUNS, async () => {
        const booklet = await loadBookletPages(db, 'k1', { generations: GENERATIONS, labels: { private: 'Privé', shielded: 'Afgeschermd' } })
        pages = booklet.pages.length + booklet.indexPages.length
        await bookletPdf(booklet, bookletLabels('Familie Bank · Voorouder 1', t))
      })
      lines.push(`booklet-8-generations-${persons}: ${time.toFixed(0)} ms (${pages} pages)`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
