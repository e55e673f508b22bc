// The person trees of the search benchmarks: the built-in thesaurus in place, as in a
// new tree, and the full-text index built; kept between runs with BENCH_TREE_CACHE.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { migrateSchema } from '@/tree/schema/migrate'
import { latestSchemaVersion } from '@/tree/schema/migrations'
import { seedStatements } from '@/tree/seed/seedStatements'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree, benchPersonTreeName, keptPersonTreeName } from '../personTrees'
import { keepAgain, keptTree } from './keptTrees'

export async function benchSearchTree(home: string, persons: number): Promise<TreeDb> {
  return treeHost.open(await benchSearchTreeFolder(home, persons))
}

/** The tree's folder, copied or built, not opened; a tree kept at an older schema takes the newest once, and is kept so. */
export async function benchSearchTreeFolder(home: string, persons: number): Promise<string> {
  setActivePinia(createPinia())
  const folder = scratchFolder(home)
  const name = keptPersonTreeName(persons, 'search')
  await keptTree(folder, name, async () => {
    const db = await benchPersonTree(home, persons, folder)
    await db.executeBatch([...seedStatements(), ...searchIndexRebuildStatements()])
    await treeHost.close(db)
  })
  const path = join(folder, benchPersonTreeName)
  // Asked of the file itself: the tree opened and closed once more before the bench opens it
  // would leave the back end and the system busier for its first search.
  const version = Number(execFileSync('sqlite3', ['-readonly', join(path, 'tree.sqlite'), "SELECT value FROM meta WHERE key = 'schema_version'"], { encoding: 'utf8' }))
  if (version < latestSchemaVersion) {
    const db = await treeHost.open(path)
    await migrateSchema(db)
    await treeHost.close(db)
    keepAgain(folder, name)
  }
  return path
}
