// The person trees of the check and duplicate benchmarks, kept between runs with
// BENCH_TREE_CACHE: a million persons (and their copies) take minutes to write.
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree, benchPersonTreeName, keptPersonTreeName } from '../personTrees'
import { keptTree } from './keptTrees'
import { addCopies } from './personCopies'

/** `benchPersonTree`, with a copy of every `copiesEvery`-th person when given (added to the kept tree without copies). */
export async function keptPersonTree(home: string, persons: number, copiesEvery?: number): Promise<TreeDb> {
  setActivePinia(createPinia())
  const folder = scratchFolder(home)
  const path = join(folder, benchPersonTreeName)
  const plain = () =>
    keptTree(folder, keptPersonTreeName(persons), async () => {
      await treeHost.close(await benchPersonTree(home, persons, folder))
    })
  if (!copiesEvery) await plain()
  else
    await keptTree(folder, `${keptPersonTreeName(persons)}-copies-${copiesEvery}`, async () => {
      await plain()
      const db = await treeHost.open(path)
      await addCopies(db, persons, copiesEvery)
      await treeHost.close(db)
    })
  return treeHost.open(path)
}
