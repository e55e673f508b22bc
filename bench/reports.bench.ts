// The reports on trees of 10,000 and 100,000 persons (couples of four children, each with
// a name, a birth, a death and a marriage): the descendant report of ten generations of
// couple 1 (about 4,000 descendants) as HTML, and the list of everyone as CSV.
// Run: npx vitest bench --run --project backend bench/reports.bench.ts
// Prints "report-descendants-10-<size>: N ms (E entries)" and "report-everyone-csv-<size>: N ms
// (R rows)", medians of 3 runs from the build to the rendered text.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { buildReport, reportCsv, reportDocumentHtml } from '@/reports'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const now = new Date('2026-06-01T00:00:00Z')

const { home } = useBackend()
const results: string[] = []

bench(
  'reports',
  async () => {
    for (const size of SIZES) {
      setActivePinia(createPinia())
      const db = await benchFamilyTree(home, size)
      let entries = 0
      const descendants = await timed(RUNS, async () => {
        const document = await buildReport(db, 'descendants', { settings: defaultReportSettings, now, personId: 'p2', params: { generations: 10 } })
        reportDocumentHtml(document, defaultReportSettings)
        entries = document.blocks.filter((block) => block.kind === 'entry').length
      })
      results.push(`report-descendants-10-${size}: ${Math.round(descendants)} ms (${entries} entries)`)
      let rows = 0
      const everyone = await timed(RUNS, async () => {
        const csv = '\uFEFF' + reportCsv(await buildReport(db, 'everyone', { settings: defaultReportSettings, now }))
        rows = csv.split('\r\n').length - 2
      })
      results.push(`report-everyone-csv-${size}: ${Math.round(everyone)} ms (${rows} rows)`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
