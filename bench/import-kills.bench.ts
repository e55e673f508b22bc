// The full form of the killed-import test: the back end killed 20 times into a new
// tree, 20 times into an existing tree of 300 persons and 20 times during a copy into
// another tree, each an import of 10,000 persons; half the wizard's kills after a
// random share of the rows, the rest at a random moment of the run.
// Run: npx vitest bench --run --project backend bench/import-kills.bench.ts
// (BENCH_PERSONS=N, BENCH_KILLS=N to change the size and the kills per way). Prints per
// way "import-kills-<way>: <kills> kills, <put back> put back, <complete> complete,
// <absent> not made yet" and fails on a tree found neither as before nor complete.
import { bench } from 'vitest'
import { killDuringImports, type ImportWay, type KillMoment, type KillRun } from '@/exchange/testing/importKills'
import { runOnce } from './support/benchRun'

const persons = Number(process.env.BENCH_PERSONS ?? 10_000)
const kills = Number(process.env.BENCH_KILLS ?? 20)
const lines: string[] = []

const moments = (way: ImportWay): KillMoment[] =>
  Array.from({ length: kills }, (_, at) => (way !== 'copy' && at % 2 === 0 ? 'rows' : 'time'))

function faultOf(run: KillRun): string | null {
  if (typeof run.found === 'object') return `found ${JSON.stringify(run.found)}`
  if (run.marked && run.found !== 'before') return `marked but found ${run.found}`
  if (run.told.length !== (run.marked ? 1 : 0)) return `told ${run.told.length} times, marked ${run.marked}`
  return null
}

bench(
  `import-kills-${persons}`,
  async () => {
    const ways: ImportWay[] = ['new', 'merge', 'copy']
    const runs = await killDuringImports(persons, ways.map((way) => ({ way, moments: moments(way) })))
    for (const way of ways) {
      const of = runs.filter((run) => run.way === way)
      const count = (found: KillRun['found']) => of.filter((run) => run.found === found).length
      lines.push(`import-kills-${way}: ${of.length} kills, ${of.filter((run) => run.marked).length} put back, ${count('complete')} complete, ${count('absent')} not made yet`)
    }
    const faults = runs.map((run) => [run, faultOf(run)] as const).filter(([, fault]) => fault !== null)
    if (faults.length > 0) throw new Error(faults.map(([run, fault]) => `${run.way} killed by ${run.moment}: ${fault}`).join('\n'))
  },
  runOnce(lines),
)
