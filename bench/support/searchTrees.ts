// The person trees of the search benchmarks: the built-in thesaurus in place, as in a
// new tree, and the full-text index built.
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { seedStatements } from '@/tree/seed/seedStatements'
import type { TreeDb } from '@/tree/TreeDb'
import { benchPersonTree } from '../personTrees'

export async function benchSearchTree(home: string, persons: number): Promise<TreeDb> {
  const db = await benchPersonTree(home, persons)
  await db.executeBatch([...seedStatements(), ...searchIndexRebuildStatements()])
  return db
}
