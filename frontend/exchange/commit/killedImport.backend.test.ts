// An import is all or nothing also when the back end is killed in the middle of it:
// opened again, the tree is as it was before, or holds the whole import with its
// change row and search index; a tree that was put back says so. Twenty kills each
// way here, of small imports; bench/import-kills.bench.ts runs as many of large ones.
import { describe, expect, it } from 'vitest'
import { killDuringImports, type KillMoment, type KillRun } from '../testing/importKills'

function expectWholeOrNothing(runs: readonly KillRun[]): void {
  for (const run of runs) {
    const where = `${run.way} killed by ${run.moment}`
    expect(['before', 'complete', ...(run.way === 'new' ? ['absent'] : [])], where).toContain(run.found)
    // Put back, and said so; otherwise nothing to say.
    if (run.marked) expect(run.found, where).toBe('before')
    expect(run.told.length, where).toBe(run.marked ? 1 : 0)
  }
}

describe('an import killed with the back end', () => {
  it('leaves a new tree, an existing tree and the target of a copy whole or as before, and tells when it put one back', async () => {
    // Half after a random share of the rows, half at a random moment of the run.
    const twenty = Array.from({ length: 20 }, (_, n): KillMoment => (n % 2 === 0 ? 'rows' : 'time'))
    const runs = await killDuringImports(400, [
      { way: 'new', moments: twenty },
      { way: 'merge', moments: twenty },
      { way: 'copy', moments: ['time', 'time'] },
    ])
    expectWholeOrNothing(runs)
    // A kill after some of the rows finds the tree marked: the case the mark is for.
    for (const run of runs.filter((run) => run.moment === 'rows')) expect(run.marked, run.way).toBe(true)
    expect(runs.find((run) => run.marked)?.told[0]).toMatch(/^Het importeren of kopiëren naar .* is de vorige keer onderbroken\./)
  }, 600_000)
})
