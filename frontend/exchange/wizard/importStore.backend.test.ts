import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { treeState } from '@/versions/testing/engineTrees'
import type { Statement } from '@/tree/sql'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { useImportStore } from './importStore'
import { queueDialogAnswers } from '../../../tests/support/dialogAnswers'

const { home } = useBackend()

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => useTreeStore().close())

async function wholeTree() {
  const db = useTreeStore().tree!.db
  const [state, changes, snapshots, triggers] = await Promise.all([
    treeState(db),
    db.query('SELECT * FROM changes ORDER BY seq'),
    db.query('SELECT * FROM snapshots ORDER BY id'),
    db.query("SELECT name FROM sqlite_master WHERE type = 'trigger'"),
  ])
  return { state, changes, snapshots, triggers }
}

/** A new tree with `ownRows` whose database refuses every fact, and the wizard holding a file of 1,200 persons for it. */
async function treeRefusingFacts(ownRows: Statement[] = []) {
  const folder = scratchFolder(home)
  const treeStore = useTreeStore()
  expect(await treeStore.create(folder, 'Doel')).toBe(true)
  // Facts come after several batches of persons, names and places have been written.
  await treeStore.tree!.db.executeBatch([...ownRows, { sql: "CREATE TRIGGER weigeren BEFORE INSERT ON facts BEGIN SELECT RAISE(ABORT, 'feit geweigerd'); END" }])
  const file = join(folder, 'familie.ged')
  writeFileSync(file, manyPersonsGedcom(1200))
  const store = useImportStore()
  store.reset()
  await queueDialogAnswers([file])
  await store.chooseFile()
  return { treeStore, store }
}

describe('a failing import', () => {
  it('puts the tree back as it was from the safety copy and says so', async () => {
    const { store } = await treeRefusingFacts([
      { sql: "INSERT INTO persons (id, created_at, updated_at) VALUES ('p-eigen', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z')" },
    ])
    const before = await wholeTree()
    expect(store.step).toBe('preview')
    expect(store.mode).toBe('merge')
    store.step = 'options'
    expect(await store.run()).toBe('stay')

    expect(store.step).toBe('options')
    expect(store.error).toMatch(/^Importeren is mislukt: .*feit geweigerd.* De stamboom is teruggezet zoals hij vóór de import was\.$/)
    expect(store.result).toBeNull()
    expect(await wholeTree()).toEqual(before)
  })

  it('reads the file again for the next run, which imports every row', async () => {
    const { treeStore, store } = await treeRefusingFacts()
    store.step = 'options'
    expect(await store.run()).toBe('stay')
    expect(store.error).toMatch(/feit geweigerd/)

    await treeStore.tree!.db.executeBatch([{ sql: 'DROP TRIGGER weigeren' }])
    expect(await store.run()).toBe('stay')
    expect(store.error).toBeNull()
    expect(store.step).toBe('done')
    const [{ persons, facts }] = await treeStore.tree!.db.query<{ persons: number; facts: number }>(
      'SELECT (SELECT count(*) FROM persons) AS persons, (SELECT count(*) FROM facts) AS facts',
    )
    expect({ persons, facts }).toEqual({ persons: 1200, facts: 3 * 1200 + 600 })
  })

  it('leaves nothing of itself waiting to be sent in a linked tree', async () => {
    const folder = scratchFolder(home)
    const treeStore = useTreeStore()
    await treeStore.create(folder, 'Gekoppeld')
    await linkAsOwner()
    await treeStore.tree!.db.executeBatch([{ sql: "CREATE TRIGGER weigeren BEFORE INSERT ON facts BEGIN SELECT RAISE(ABORT, 'feit geweigerd'); END" }])
    const store = await analysed(folder, 1200)
    store.linkedConfirmed = true
    await store.run()
    expect(store.error).toMatch(/teruggezet/)
    expect(await treeStore.tree!.db.query("SELECT count(*) AS n FROM changes WHERE sync_state = 'pending'")).toEqual([{ n: 0 }])
  })
})

async function linkAsOwner(): Promise<void> {
  await useTreeStore().tree!.db.executeBatch(
    [['hub_tree_id', 'hub-tree-1'], ['hub_account_id', 'account-1'], ['last_pulled_hub_seq', '0'], ['hub_role', 'owner']].map((params) => ({
      sql: 'INSERT INTO meta (key, value) VALUES (?, ?)',
      params,
    })),
  )
}

/** The wizard with a file of `persons` analysed, on its options step. */
async function analysed(folder: string, persons: number) {
  const file = join(folder, 'familie.ged')
  writeFileSync(file, manyPersonsGedcom(persons))
  const store = useImportStore()
  store.reset()
  await queueDialogAnswers([file])
  await store.chooseFile()
  store.step = 'options'
  return store
}

describe('undoing an import from the wizard in a linked tree', () => {
  it('takes it back with a new change for the hub and says so, instead of putting the copy back', async () => {
    const treeStore = useTreeStore()
    await treeStore.create(scratchFolder(home), 'Gedeeld')
    await linkAsOwner()
    const store = await analysed(scratchFolder(home), 20)
    expect(store.needsLinkedConfirm).toBe(true)
    expect(await store.run()).toBe('stay')
    expect(store.step).toBe('options')
    store.linkedConfirmed = true
    await store.run()
    expect(store.step).toBe('done')
    const db = treeStore.tree!.db
    expect(await db.query('SELECT count(*) AS n FROM persons')).toEqual([{ n: 20 }])
    expect(await store.undoImport()).toBe('De import is ongedaan gemaakt met een nieuwe wijziging; de hub krijgt die bij de volgende synchronisatie.')
    expect(treeStore.tree!.db).toBe(db)
    expect(await db.query('SELECT count(*) AS n FROM persons')).toEqual([{ n: 0 }])
  })
})
