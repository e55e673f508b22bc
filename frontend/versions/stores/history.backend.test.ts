import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { renameTree } from '@/tree/commands/renameTree'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { listSnapshots } from '../snapshots'
import { useHistoryStore } from './history'

const { home } = useBackend()
const minute = 60_000
// A tick is a few calls to the back end; a loaded two-core machine may take a while.
const tickDone = { timeout: 15_000 }

let store: ReturnType<typeof useTreeStore>
beforeEach(async () => {
  // Only the interval and the clock are faked: the calls to the back end keep their real timers.
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] })
  setActivePinia(createPinia())
  store = useTreeStore()
  useHistoryStore()
  expect(await store.create(scratchFolder(home), 'Familie Jansen')).toBe(true)
})
afterEach(async () => {
  await store.close()
  vi.useRealTimers()
  vi.restoreAllMocks()
})

async function rename(name: string): Promise<void> {
  await store.execute(renameTree, { name, previous: store.tree!.name })
}

/** Lets the faked minutes pass, then gives a started tick a moment of real time to finish its calls. */
async function pass(ms: number): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms)
  await new Promise((settled) => setTimeout(settled, 50))
}

/**
 * Retries the check in real time until it passes. Unlike `vi.waitFor`, it leaves the faked
 * clock alone: a snapshot taken while the clock crept on would fall due a tick late.
 */
async function eventually(check: () => unknown): Promise<void> {
  const deadline = performance.now() + tickDone.timeout
  for (;;) {
    try {
      await check()
      return
    } catch (failure) {
      if (performance.now() > deadline) throw failure
      await new Promise((settled) => setTimeout(settled, 50))
    }
  }
}

async function labels(): Promise<string[]> {
  return (await listSnapshots(store.tree!.db)).map((snapshot) => `${snapshot.label} ${snapshot.kind} ${snapshot.app_version}`)
}

const automatic = 'Automatisch auto 0.19.0'

describe('the automatic snapshot timer', () => {
  it('takes "Automatisch" on the main line once the log has grown and the newest snapshot is 15 minutes old', async () => {
    await pass(minute)
    expect(await labels()).toEqual([])
    await rename('Familie Visser')
    await pass(minute)
    await eventually(async () => expect(await labels()).toEqual([automatic]))
    await pass(minute)
    expect(await labels()).toEqual([automatic])
    await rename('Familie de Boer')
    await pass(13 * minute)
    expect(await labels()).toEqual([automatic])
    await pass(minute)
    await eventually(async () => expect(await labels()).toEqual([automatic, automatic]))
    await store.close()
    expect(vi.getTimerCount()).toBe(0)
  })

  it('keeps to the live tree while an earlier moment is shown', async () => {
    await rename('Familie Visser')
    expect(await store.viewAt(0, 'Begin')).toBe(true)
    const live = store.viewing!.live.db
    await pass(minute)
    await eventually(async () => expect((await listSnapshots(live)).map((snapshot) => snapshot.label)).toEqual(['Automatisch']))
    expect(await labels()).toEqual([])
    await store.exitView()
    expect(await labels()).toEqual([automatic])
  })

  it('shows a failing tick as the error toast and tries again at the next', async () => {
    const shown = vi.spyOn(toast, 'error')
    await rename('Familie Visser')
    await store.tree!.db.executeBatch([{ sql: 'ALTER TABLE snapshots RENAME TO snapshots_away' }])
    await pass(minute)
    await eventually(() => expect(shown).toHaveBeenCalledWith(expect.stringMatching(/^Er ging iets mis: .*no such table: snapshots/), expect.anything()))
    await store.tree!.db.executeBatch([{ sql: 'ALTER TABLE snapshots_away RENAME TO snapshots' }])
    await pass(minute)
    await eventually(async () => expect(await labels()).toEqual([automatic]))
  })
})

describe('the last action', () => {
  it('follows commands, undo and redo, and is cleared when a past state is entered', async () => {
    const history = useHistoryStore()
    const label = 'Stamboom hernoemd: Familie Jansen → Familie Visser'
    await rename('Familie Visser')
    expect(history.lastAction).toBe(label)
    await history.undo()
    expect(history.lastAction).toBe(`Ongedaan gemaakt: ${label}`)
    await history.redo()
    expect(history.lastAction).toBe(`Opnieuw gedaan: ${label}`)
    expect(await store.viewAt(0, 'Begin')).toBe(true)
    expect(history.lastAction).toBeNull()
  })
})

describe('the undo and redo labels', () => {
  it('drops a reading whose tree was closed before it came back', async () => {
    const history = useHistoryStore()
    const bus = store.bus!
    const peekUndo = bus.peekUndo.bind(bus)
    let treeClosed = () => {}
    const afterClose = new Promise<void>((resolve) => (treeClosed = resolve))
    vi.spyOn(bus, 'peekUndo').mockImplementation(async () => {
      await afterClose
      return peekUndo()
    })
    const reading = history.refresh()
    await store.close()
    treeClosed()
    await expect(reading).resolves.toBeUndefined()
  })
})
