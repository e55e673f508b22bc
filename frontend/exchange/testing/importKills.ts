// Kills the back end (SIGKILL) at moments of an import chosen at random, then opens
// the tree on a new back end over the same home and reports what it finds: the tree
// as it was before the import, the import complete with its change row and search
// index, or something in between; and whether the user was told that the tree was
// put back. The back ends are started here, one per run, beside the test run's own.
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { vi } from 'vitest'
import { watch } from 'vue'
import { toast } from 'vue-sonner'
import { strToU8 } from 'fflate'
import { startBackend, type RunningBackend } from '../../../tests/support/backend'
import { queueDialogAnswers } from '../../../tests/support/dialogAnswers'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { readImportMark } from '@/tree/importMark'
import { TreeManager } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { uuidV7 } from '@/tree/uuid'
import { CommandBus } from '@/versions/CommandBus'
import { analyseGedcomBytes } from '../analysis'
import { commitImport } from '../commit'
import { copyIntoTree } from '../copy/copyIntoTree'
import type { CopyPreparation } from '../copy/prepareCopy'
import { useImportStore } from '../wizard/importStore'
import { manyPersonsGedcom } from './manyPersonsGedcom'

/** Into a tree the wizard makes for the file, into an open tree of its own persons, or a copy into another tree. */
export type ImportWay = 'new' | 'merge' | 'copy'

/** After a random share of the rows was written, or after a random share of an uninterrupted run's time. */
export type KillMoment = 'rows' | 'time'

export interface TreeCounts {
  persons: number
  changes: number
  bulkChanges: number
  /** Persons the search index holds entries of. */
  indexedPersons: number
}

export interface KillRun {
  way: ImportWay
  moment: KillMoment
  /** Whether the tree still said an import was under way when it was opened again. */
  marked: boolean
  /** "absent": a new tree that was not yet made when the back end died. */
  found: 'before' | 'complete' | 'absent' | TreeCounts
  /** Warnings shown while opening the tree again. */
  told: string[]
}

export interface KillPlan {
  way: ImportWay
  moments: KillMoment[]
}

const existingPersons = 300

async function countsOf(db: TreeDb): Promise<TreeCounts> {
  const [[persons], [changes], [indexed]] = await Promise.all([
    db.query<{ n: number }>('SELECT count(*) AS n FROM persons'),
    db.query<{ n: number; bulk: number }>("SELECT count(*) AS n, count(*) FILTER (WHERE op = 'bulk') AS bulk FROM changes"),
    db.query<{ n: number }>("SELECT count(DISTINCT person_id) AS n FROM search_index WHERE person_id IS NOT NULL AND person_id != ''"),
  ])
  return { persons: persons.n, changes: changes.n, bulkChanges: changes.bulk, indexedPersons: indexed.n }
}

// Node's own fetch: the tests' kept-alive one sends a call again on a connection the kill reset.
function pointAt(backend: RunningBackend): void {
  setTransport(serveTransport({ base: backend.base, token: backend.token }, fetch))
}

/** Kills the back end once, however often asked; answers once it is gone. */
function killer(backend: RunningBackend): () => Promise<void> {
  const exited = new Promise<void>((resolve) => {
    if (backend.process.exitCode !== null || backend.process.signalCode !== null) resolve()
    else backend.process.once('exit', () => resolve())
  })
  let sent = false
  return () => {
    if (!sent && backend.process.exitCode === null && backend.process.signalCode === null) process.kill(backend.process.pid!, 'SIGKILL')
    sent = true
    return exited
  }
}

/**
 * Runs `plan` with imports of `persons` persons. A tree of its own persons and an
 * uninterrupted run of each way come first; every run's tree is opened again by the
 * tree store, as the user would.
 */
export async function killDuringImports(persons: number, plans: readonly KillPlan[]): Promise<KillRun[]> {
  const home = mkdtempSync(join(tmpdir(), 'verdalin-kills-during-import-'))
  for (const dir of ['.local/share', '.local/state', '.config', 'Documents']) mkdirSync(join(home, dir), { recursive: true })
  const work = join(home, 'Documents')
  const file = join(work, 'familie.ged')
  writeFileSync(file, manyPersonsGedcom(persons))
  const copyPrep: CopyPreparation = { analysis: analyseGedcomBytes(strToU8(manyPersonsGedcom(persons))), persons, shielded: 0, living: 0, mediaFiles: [] }
  const warned = vi.spyOn(toast, 'warning').mockImplementation(() => 0)
  const fresh = () => join(work, uuidV7())

  async function withBackend<T>(work: (backend: RunningBackend) => Promise<T>): Promise<T> {
    const backend = await startBackend({ home })
    pointAt(backend)
    setActivePinia(createPinia())
    try {
      return await work(backend)
    } finally {
      await backend.stop()
    }
  }

  const existing = join(work, 'Bestaand.verdalin')
  const before = await withBackend(async () => {
    const manager = new TreeManager({ host: treeHost })
    const tree = await manager.createTree(work, 'Bestaand')
    const own = analyseGedcomBytes(strToU8(manyPersonsGedcom(existingPersons))).model
    await commitImport(tree.db, new CommandBus(tree.db, createTreeEvents()), own, { mode: 'new' })
    const counts = await countsOf(tree.db)
    await manager.closeTree()
    return counts
  })
  const empty: TreeCounts = { persons: 0, changes: 0, bulkChanges: 0, indexedPersons: 0 }
  const beforeOf = (way: ImportWay) => (way === 'new' ? empty : before)
  const completeOf = (way: ImportWay): TreeCounts => {
    const was = beforeOf(way)
    return { persons: was.persons + persons, changes: was.changes + 1, bulkChanges: was.bulkChanges + 1, indexedPersons: was.indexedPersons + persons }
  }

  /** Readies the import; `begin` runs it to its end (a failure once the back end is gone). */
  async function readyImport(way: ImportWay, backend: RunningBackend, onRows: (share: number) => void): Promise<{ begin: () => Promise<unknown>; treePath: string }> {
    setActivePinia(createPinia())
    const folder = fresh()
    if (way === 'copy') {
      const treePath = join(folder, 'Doel.verdalin')
      cpSync(existing, treePath, { recursive: true })
      const begin = () => copyIntoTree(copyPrep, { fromTreePath: folder, targetPath: treePath, note: 'overgenomen', snapshotLabel: 'Kopie', appVersion: '0.19.0' })
      return { begin, treePath }
    }
    mkdirSync(folder, { recursive: true })
    const store = useImportStore()
    store.reset()
    await queueDialogAnswers([file], backend)
    await store.chooseFile()
    store.step = 'options'
    let treePath = join(folder, 'familie.verdalin')
    if (way === 'new') {
      store.mode = 'new'
      store.treeDir = folder
    } else {
      treePath = join(folder, 'Bestaand.verdalin')
      cpSync(existing, treePath, { recursive: true })
      if (!(await useTreeStore().openPath(treePath))) throw new Error(`the existing tree did not open: ${useTreeStore().error}`)
      store.mode = 'merge'
    }
    watch(
      () => store.progress,
      ({ done, total }) => total > 0 && onRows(done / total),
      { flush: 'sync' },
    )
    return { begin: () => store.run(), treePath }
  }

  async function reopen(way: ImportWay, treePath: string): Promise<Pick<KillRun, 'marked' | 'found' | 'told'>> {
    return withBackend(async () => {
      let marked = false
      try {
        const db = await treeHost.open(treePath)
        marked = (await readImportMark(db).catch(() => null)) !== null
        await treeHost.close(db)
      } catch {
        // Not there, or not a tree yet: the new tree's store says which below.
      }
      setActivePinia(createPinia())
      warned.mockClear()
      const treeStore = useTreeStore()
      if (!(await treeStore.openPath(treePath))) {
        if (way === 'new') return { marked, found: 'absent', told: [] }
        throw new Error(`the tree did not open again: ${treeStore.error}`)
      }
      const counts = await countsOf(treeStore.tree!.db)
      const told = warned.mock.calls.map(([message]) => String(message))
      await treeStore.close()
      const same = (other: TreeCounts) => JSON.stringify(counts) === JSON.stringify(other)
      return { marked, found: same(beforeOf(way)) ? 'before' : same(completeOf(way)) ? 'complete' : counts, told }
    })
  }

  type Kills = { onRows: (share: number) => void; started: () => void }

  async function runOnce(way: ImportWay, plan: (kill: () => Promise<void>) => Kills): Promise<Pick<KillRun, 'marked' | 'found' | 'told'> & { ms: number }> {
    const backend = await startBackend({ home })
    pointAt(backend)
    const kill = killer(backend)
    const kills = plan(kill)
    const { begin, treePath } = await readyImport(way, backend, kills.onRows)
    const started = performance.now()
    kills.started()
    await begin().catch(() => undefined)
    const ms = performance.now() - started
    await kill()
    return { ...(await reopen(way, treePath)), ms }
  }

  try {
    const runs: KillRun[] = []
    for (const plan of plans) {
      // An uninterrupted run first: it must complete, and its length bounds the kills by time.
      const whole = await runOnce(plan.way, () => ({ onRows: () => undefined, started: () => undefined }))
      if (whole.found !== 'complete') throw new Error(`an uninterrupted ${plan.way} import did not complete: ${JSON.stringify(whole.found)}`)
      for (const [at, moment] of plan.moments.entries()) {
        // Spread over the run: each kill of a plan falls in its own slice.
        const share = (at + Math.random()) / plan.moments.length
        const found = await runOnce(plan.way, (kill) => ({
          onRows: (done) => {
            if (moment === 'rows' && done >= share) void kill()
          },
          started: () => {
            if (moment === 'time') setTimeout(() => void kill(), share * whole.ms)
          },
        }))
        runs.push({ way: plan.way, moment, marked: found.marked, found: found.found, told: found.told })
      }
    }
    return runs
  } finally {
    warned.mockRestore()
    rmSync(home, { recursive: true, force: true })
  }
}
