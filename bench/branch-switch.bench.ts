// How long a branch switch takes on a 10,000-person tree whose change log holds
// 50,000 rows: 30,000 on the main line before the fork, 10,000 on the branch and
// 10,000 on the main line after it, so each switch takes back 10,000 rows, applies
// 10,000 and rebuilds the search index.
// Run: npx vitest bench --run --project backend bench/branch-switch.bench.ts
// Prints "branch-switch-10000-persons-50000-changes: N ms" (median of the switches
// both ways). BENCH_PERSONS sets another tree size.
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import type { Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { createBranch } from '@/versions/branches'
import { switchBranch } from '@/versions/branchSwitch'
import { benchGivenNames, benchIdOf, benchPersonTree, insertInBatches } from './personTrees'
import { median, runOnce } from './support/benchRun'

const PERSONS = Number(process.env.BENCH_PERSONS ?? 10_000)
const BEFORE_FORK = 30_000
const ON_BRANCH = 10_000
const AFTER_FORK = 10_000
const ROUND_TRIPS = 3

const { home } = useBackend()

/** A logged rename of the i-th name row, as the command engine writes it. */
function renameRow(seqIndex: number, branch: string): Statement {
  const nameId = benchIdOf('name', seqIndex % PERSONS)
  const before = benchGivenNames[seqIndex % benchGivenNames.length]
  const after = benchGivenNames[(seqIndex + 1) % benchGivenNames.length]
  return {
    sql:
      'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json) ' +
      "VALUES (?, ?, 'name.update', 'Naam gewijzigd', '2026-01-01T00:00:00.000Z', 'names', ?, 'update', ?, ?)",
    params: [branch, `c${branch}${seqIndex}`, nameId, JSON.stringify({ id: nameId, given: before }), JSON.stringify({ id: nameId, given: after })],
  }
}

async function logRows(db: TreeDb, branch: string, from: number, count: number): Promise<void> {
  await insertInBatches(db, function* () {
    for (let i = from; i < from + count; i++) yield renameRow(i, branch)
  })
}

let result = ''

bench(
  'branch-switch',
  async () => {
    const db = await benchPersonTree(home, PERSONS)
    await logRows(db, 'main', 0, BEFORE_FORK)
    const branch = await createBranch(db, 'Hypothese')
    await logRows(db, branch.id, BEFORE_FORK, ON_BRANCH)
    await switchBranch(db, 'main')
    await logRows(db, 'main', BEFORE_FORK + ON_BRANCH, AFTER_FORK)
    const times: number[] = []
    for (let trip = 0; trip < ROUND_TRIPS; trip++) {
      for (const target of [branch.id, 'main']) {
        const started = performance.now()
        const counts = await switchBranch(db, target)
        times.push(performance.now() - started)
        if (counts.reverted + counts.applied !== ON_BRANCH + AFTER_FORK) throw new Error(`switched ${JSON.stringify(counts)}`)
      }
    }
    const changes = BEFORE_FORK + ON_BRANCH + AFTER_FORK
    result = `branch-switch-${PERSONS}-persons-${changes}-changes: ${Math.round(median(times))} ms`
    await treeHost.close(db)
  },
  runOnce(() => [result]),
)
