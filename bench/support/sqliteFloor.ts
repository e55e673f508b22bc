// The floor of a tree's writing: the same rows, indexes and search index written by the
// sqlite3 shell into an empty file, from a dump of the finished tree. An import cannot
// write faster than SQLite's one writer takes for its rows.
import { execFileSync, spawnSync } from 'node:child_process'
import { openSync, closeSync, rmSync } from 'node:fs'
import { join } from 'node:path'

/** The time in ms the sqlite3 shell takes to write the dump of `treeFile` into a new file in `scratch`. */
export function sqliteFloorMs(treeFile: string, scratch: string): number {
  const dump = join(scratch, 'floor-dump.sql')
  const target = join(scratch, 'floor.sqlite')
  rmSync(target, { force: true })
  const out = openSync(dump, 'w')
  try {
    execFileSync('sqlite3', [treeFile, '.dump'], { stdio: ['ignore', out, 'inherit'] })
  } finally {
    closeSync(out)
  }
  const input = openSync(dump, 'r')
  try {
    const started = performance.now()
    const replay = spawnSync('sqlite3', ['-bail', target], { stdio: [input, 'ignore', 'pipe'] })
    if (replay.status !== 0) throw new Error(`sqlite3 could not write the dump: ${replay.stderr}`)
    return performance.now() - started
  } finally {
    closeSync(input)
    rmSync(dump, { force: true })
    rmSync(target, { force: true })
  }
}
