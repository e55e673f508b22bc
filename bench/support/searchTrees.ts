// The person trees of the search benchmarks: the built-in thesaurus in place, as in a
// new tree, and the full-text index built; kept between runs with BENCH_TREE_CACHE.
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { seedStatements } from '@/tree/seed/seedStatements'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree, benchPersonTreeName, keptPersonTreeName } from '../personTrees'
import { keptTree } from './keptTrees'

export async function benchSearchTree(home: string, persons: number): Promise<TreeDb> {
  return treeHost.open(await benchSearchTreeFolder(home, persons))
}

/** The tree's folder, copied or built, not opened. */
export async function benchSearchTreeFolder(home: string, persons: number): Promise<string> {
  setActivePinia(createPinia())
  const folder = scratchFolder(home)
  await keptTree(folder, keptPersonTreeName(persons, 'search'), async () => {
    const db = await benchPersonTree(home, persons, folder)
    await db.executeBatch([...seedStatements(), ...searchIndexRebuildStatements()])
    await treeHost.close(db)
  })
  return join(folder, benchPersonTreeName)
}
