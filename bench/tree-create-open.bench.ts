// How long creating a tree (all migrations and seed data) and opening an existing one
// take through the tree manager, with every round trip to the back end.
// Run: npx vitest bench --run --project backend bench/tree-create-open.bench.ts
// Prints "tree-create: N ms" and "tree-open: N ms" (medians of several runs).

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { TreeManager } from '@/tree/manager/TreeManager'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { median, runOnce } from './support/benchRun'

const RUNS = 9
const { home } = useBackend()
setActivePinia(createPinia())

let createMs = 0
let openMs = 0

bench(
  'tree-create-open',
  async () => {
    const manager = new TreeManager({ host: treeHost, appVersion: '0.19.0' })
    const creating: number[] = []
    const opening: number[] = []
    for (let run = 0; run < RUNS; run++) {
      const folder = scratchFolder(home)
      let started = performance.now()
      const created = await manager.createTree(folder, `Familie ${run}`)
      creating.push(performance.now() - started)
      await manager.closeTree()
      started = performance.now()
      await manager.openTree(created.path)
      opening.push(performance.now() - started)
      await manager.closeTree()
    }
    createMs = Math.round(median(creating))
    openMs = Math.round(median(opening))
  },
  runOnce(() => [`tree-create: ${createMs} ms`, `tree-open: ${openMs} ms`]),
)
