// Trees of a million persons take minutes to build: with BENCH_TREE_CACHE set to a
// folder, each kind and size of bench tree is built once, kept there and copied into
// the run's own folder on later runs.
import { cpSync, existsSync } from 'node:fs'
import { join } from 'node:path'

/** Keeps `folder` again as the tree `name`, when the cache is set: after it took a newer schema. */
export function keepAgain(folder: string, name: string): void {
  const cache = process.env.BENCH_TREE_CACHE
  if (cache) cpSync(folder, join(cache, name), { recursive: true })
}

/**
 * Fills `folder` with the tree `name`: copied from the kept one, or made by `build`
 * (which writes and closes it there) and then kept, when the cache is set.
 */
export async function keptTree(folder: string, name: string, build: () => Promise<void>): Promise<void> {
  const cache = process.env.BENCH_TREE_CACHE
  const kept = cache ? join(cache, name) : null
  if (kept && existsSync(kept)) {
    cpSync(kept, folder, { recursive: true })
    return
  }
  await build()
  if (kept) cpSync(folder, kept, { recursive: true })
}
