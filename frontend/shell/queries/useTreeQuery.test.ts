import { composeFeatures } from '@/shell/composition'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import type { TreeDb } from '@/tree/TreeDb'
import { useTreeStore } from '@/tree/stores/tree'
import { useTreeQuery } from './useTreeQuery'

// The tree room answers what the frame reads of the open tree, as at start.
composeFeatures()

/** A load that answers when the test says so. */
function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (error: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

const settle = () => new Promise((r) => setTimeout(r, 0))
// The store reads the name and reference person after each change; an empty tree answers nothing.
const fakeDb = (treeId: string) => ({ treeId, closing: false, query: async () => [] }) as unknown as TreeDb
const dbA = fakeDb('a')
const dbB = fakeDb('b')

function openTree(db: TreeDb): void {
  useTreeStore().tree = { path: `/trees/${db.treeId}`, name: db.treeId, db, migrated: [] }
}

const change = { commandId: 'c', type: 't', label: 'l' }

beforeEach(() => {
  setActivePinia(createPinia())
})

describe('useTreeQuery', () => {
  it('keeps the initial value, that very value, while no tree is open, whatever the dependencies do', async () => {
    const initial: string[] = []
    const loader = vi.fn(async () => ['x'])
    const filter = ref('a')
    const { data } = effectScope().run(() => useTreeQuery(loader, initial, [filter]))!
    filter.value = 'b'
    await settle()
    expect(data.value).toBe(initial)
    expect(loader).not.toHaveBeenCalled()
  })

  it('loads at once, on a new tree, on a dependency and after each data-changing event', async () => {
    openTree(dbA)
    const filter = ref('a')
    const loader = vi.fn(async (db: TreeDb) => `${db.treeId}:${filter.value}`)
    const { data } = effectScope().run(() => useTreeQuery(loader, '', [filter]))!
    await settle()
    expect(data.value).toBe('a:a')
    filter.value = 'b'
    await settle()
    expect(data.value).toBe('a:b')
    openTree(dbB)
    await settle()
    expect(data.value).toBe('b:b')
    const events = useTreeStore().events
    events.emit('command.executed', change)
    events.emit('command.undone', change)
    events.emit('command.redone', change)
    events.emit('sync.applied', { commands: 1 })
    events.emit('selection.changed', { personId: null })
    await settle()
    expect(loader).toHaveBeenCalledTimes(7)
  })

  it('drops the answer of a load that a later one overtook', async () => {
    openTree(dbA)
    const loads = [deferred<string>(), deferred<string>(), deferred<string>()]
    let next = 0
    const { data } = effectScope().run(() => useTreeQuery(() => loads[next++].promise, 'none'))!
    useTreeStore().events.emit('command.executed', change)
    useTreeStore().events.emit('command.executed', change)
    loads[2].resolve('third')
    await settle()
    loads[1].resolve('second')
    loads[0].resolve('first')
    await settle()
    expect(data.value).toBe('third')
  })

  it('goes back to the initial value at once when the tree closes, and drops the late answer', async () => {
    openTree(dbA)
    const load = deferred<string>()
    const { data } = effectScope().run(() => useTreeQuery(() => load.promise, 'none'))!
    useTreeStore().tree = null
    await nextTick()
    expect(data.value).toBe('none')
    load.resolve('late')
    await settle()
    expect(data.value).toBe('none')
  })

  it('drops the former tree\'s data at once when another tree opens, and keeps it while an earlier moment loads', async () => {
    openTree(dbA)
    const loads = [deferred<string>(), deferred<string>(), deferred<string>()]
    let next = 0
    const { data } = effectScope().run(() => useTreeQuery(() => loads[next++].promise, 'none'))!
    loads[0].resolve('a now')
    await settle()
    const store = useTreeStore()
    const live = store.tree!
    store.viewing = { seq: 1, label: 'earlier', live, view: { db: fakeDb('a-view') } } as unknown as typeof store.viewing
    store.tree = { ...live, db: fakeDb('a-view') }
    await nextTick()
    expect(data.value).toBe('a now')
    loads[1].resolve('a earlier')
    await settle()
    store.viewing = null
    openTree(dbB)
    await nextTick()
    expect(data.value).toBe('none')
    loads[2].resolve('b now')
    await settle()
    expect(data.value).toBe('b now')
  })

  it.each([
    ['has closed', () => (useTreeStore().tree = null)],
    // The back end forgets the tree before the store lets go of it.
    ['is being closed', (db: TreeDb) => (db.closing = true)],
  ])('lets the failure of a load pass unnoticed once its tree %s', async (_case, close) => {
    const db = fakeDb('a')
    openTree(db)
    const load = deferred<string>()
    const { reload } = effectScope().run(() => useTreeQuery(() => load.promise, 'none'))!
    const reloading = reload()
    close(db)
    await nextTick()
    load.reject(new Error('unknown tree a'))
    await expect(reloading).resolves.toBeUndefined()
  })

  it('leaves the data shown when a load fails, and passes the failure on', async () => {
    openTree(dbA)
    const answers = [async () => 'first', async () => Promise.reject(new Error('broken'))]
    let call = 0
    const { data, reload } = effectScope().run(() => useTreeQuery(() => answers[call++](), 'none'))!
    await settle()
    await expect(reload()).rejects.toThrow('broken')
    expect(data.value).toBe('first')
  })

  it('stops listening when its owner goes away', async () => {
    openTree(dbA)
    const loader = vi.fn(async () => 'x')
    const scope = effectScope()
    scope.run(() => useTreeQuery(loader, ''))
    scope.stop()
    useTreeStore().events.emit('command.executed', change)
    openTree(dbB)
    await settle()
    expect(loader).toHaveBeenCalledTimes(1)
  })
})
