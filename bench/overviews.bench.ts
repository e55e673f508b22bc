// The sixteen overviews on the family trees of 10,000 and 100,000 persons (couples of four
// children, each with a name, a birth, a death and a marriage), with a residence at an
// address for every tenth person, an open task for every hundredth, and a change-log row
// for every person and every name.
// Run: npx vitest bench --run --project backend bench/overviews.bench.ts
// Prints "overview-<id>-<size>: N ms (R rows)", medians of 3 runs of the build.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { buildReport, listReports } from '@/reports'
import type { ReportDocument } from '@/reports'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree, insertInBatches } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const now = new Date('2026-06-01T00:00:00Z')
const stamp = '2026-01-01T00:00:00.000Z'

const { home } = useBackend()
const results: string[] = []

function addOverviewRows(db: TreeDb, persons: number): Promise<void> {
  return insertInBatches(db, function* () {
    for (let i = 0; i < persons; i++) {
      if (i % 10 === 0) {
        yield insertStatement('facts', { id: `a${i}`, owner_type: 'person', owner_id: `p${i}`, type: 'RESI', address: `Kerkstraat ${i % 97}`, date_kind: 'exact', date1: '1900', place_id: 'sneek', sort_order: 2, created_at: stamp, updated_at: stamp })
      }
      if (i % 100 === 0) yield insertStatement('todos', { id: `t${i}`, person_id: `p${i}`, text: 'Doopboek zoeken', priority: i % 3, created_at: stamp })
      for (const [table, rowId] of [['persons', `p${i}`], ['names', `n${i}`]]) {
        yield insertStatement('changes', { command_id: `c${i}`, command_type: 'person.create', command_label: 'Persoon toegevoegd', ts: stamp, table_name: table, row_id: rowId, op: 'insert' })
      }
    }
  })
}

const rowCount = (document: ReportDocument) =>
  document.blocks.reduce((count, block) => count + (block.kind === 'table' ? block.rows.length : block.kind === 'cloud' ? block.items.length : 0), 0)

bench(
  'overviews',
  async () => {
    const ids = listReports().map((definition) => definition.id).filter((id) => id.startsWith('ov'))
    for (const size of SIZES) {
      setActivePinia(createPinia())
      const db = await benchFamilyTree(home, size)
      await addOverviewRows(db, size)
      for (const id of ids) {
        let rows = 0
        const time = await timed(RUNS, async () => {
          rows = rowCount(await buildReport(db, id, { settings: defaultReportSettings, now }))
        })
        results.push(`overview-${id}-${size}: ${Math.round(time)} ms (${rows} rows)`)
      }
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
