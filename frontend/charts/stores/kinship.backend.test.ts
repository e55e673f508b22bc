import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { watch } from 'vue'
import { useBackend } from '../../../tests/support/channel'
import { addName, createPerson, setReference } from '@/records/persons/commands'
import { addParent } from '@/records/relationships/commands'
import { insertRows } from '@/records/testing/recordRows'
import { getSetting } from '@/tree/keyValues'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { useHistoryStore } from '@/versions/stores/history'
import { useKinshipStore } from './kinship'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let kinship: ReturnType<typeof useKinshipStore>
let folder: string

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  kinship = useKinshipStore()
  folder = scratchFolder(home)
  expect(await treeStore.create(folder, 'Familie Bosma')).toBe(true)
})
afterEach(() => treeStore.close())

/** Waits well past the recompute delay. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 400))

async function person(given: string, sex: string): Promise<string> {
  return (await treeStore.execute(createPerson, { sex, name: { given, surname: 'Bosma' } }))!.result
}

/** R with father F and mother M; G is F's father and, through X, M's grandfather; D is R's child. */
async function family() {
  const r = await person('Rindert', 'M')
  const f = await person('Folkert', 'M')
  const m = await person('Mintje', 'F')
  const g = await person('Gerrit', 'M')
  const x = await person('Klaas', 'M')
  const d = await person('Dieuwke', 'F')
  for (const [childId, parentId] of [
    [r, f],
    [r, m],
    [f, g],
    [m, x],
    [x, g],
    [d, r],
  ]) {
    await treeStore.execute(addParent, { childId, parentId })
  }
  return { r, f, m, g, x, d }
}

describe('reference kinship', () => {
  it('is empty without a reference person, and computed at once when one is set', async () => {
    const { r, f, g, d } = await family()
    expect(kinship.kinship).toBeNull()
    expect([kinship.kekuleOf(r), kinship.kekuleNumbersOf(r), kinship.isAncestor(r), kinship.isDescendant(d)]).toEqual(['', [], false, false])

    await treeStore.execute(setReference, { personId: r })
    await expect.poll(() => kinship.kinship?.referenceId).toBe(r)
    expect(kinship.kekuleOf(r)).toBe('1')
    expect(kinship.kekuleOf(f)).toBe('2')
    expect(kinship.kekuleOf(g)).toBe('4, 12')
    expect(kinship.kekuleNumbersOf(g)).toEqual([4, 12])
    expect(kinship.kinship?.ancestorGenerations).toBe(3)
    expect([kinship.isAncestor(r), kinship.isAncestor(d), kinship.isDescendant(d), kinship.isDescendant(r)]).toEqual([true, false, true, false])

    await treeStore.execute(setReference, { personId: null })
    await expect.poll(() => kinship.kinship).toBeNull()
  })

  it('follows edits, their undo and a switch to another tree', async () => {
    const { r, d } = await family()
    await treeStore.execute(setReference, { personId: r })
    await expect.poll(() => kinship.kinship?.referenceId).toBe(r)
    const grandchild = await person('Jildou', 'F')
    await treeStore.execute(addParent, { childId: grandchild, parentId: d })
    await expect.poll(() => kinship.isDescendant(grandchild)).toBe(true)
    await useHistoryStore().undo()
    await expect.poll(() => kinship.isDescendant(grandchild)).toBe(false)

    await treeStore.close()
    expect(kinship.kinship).toBeNull()
    expect(await treeStore.create(scratchFolder(home), 'Leeg')).toBe(true)
    expect(kinship.kinship).toBeNull()
  })

  it('recomputes once after a burst of changes', async () => {
    const { r } = await family()
    await treeStore.execute(setReference, { personId: r })
    await expect.poll(() => kinship.kinship?.referenceId).toBe(r)
    await settle()
    let replaced = 0
    const stop = watch(
      () => kinship.kinship,
      () => replaced++,
    )
    for (let i = 0; i < 10; i++) treeStore.events.emit('sync.applied', { commands: 1 })
    await expect.poll(() => replaced).toBe(1)
    await settle()
    expect(replaced).toBe(1)
    stop()
  })

  it('is not recomputed after edits that change no parent link, sex or reference person', async () => {
    const { r, f, d } = await family()
    const grandchild = await person('Jildou', 'F')
    await treeStore.execute(setReference, { personId: r })
    await expect.poll(() => kinship.kinship?.referenceId).toBe(r)
    await settle()
    let replaced = 0
    const stop = watch(
      () => kinship.kinship,
      () => replaced++,
    )
    await treeStore.execute(addName, { personId: f, name: { given: 'Folkert', surname: 'Bosman' } })
    await settle()
    expect(replaced).toBe(0)
    // Undoing that name changes no link either; a new parent link does.
    await useHistoryStore().undo()
    await settle()
    expect(replaced).toBe(0)
    await treeStore.execute(addParent, { childId: grandchild, parentId: d })
    await expect.poll(() => kinship.isDescendant(grandchild)).toBe(true)
    expect(replaced).toBe(1)
    stop()
  })

  it('ends at parent links in a circle from an imported file', async () => {
    const { r, f, g } = await family()
    // Past the commands, which refuse such a link: G is made a child of R.
    await insertRows(treeStore.tree!.db, [['parent_child', [{ id: 'circle', child_id: g, parent_id: r }]]])
    await treeStore.execute(setReference, { personId: r })
    await expect.poll(() => kinship.kinship?.referenceId).toBe(r)
    expect(kinship.kekuleOf(r)).toBe('1')
    expect(kinship.kekuleOf(f)).toBe('2')
    expect(kinship.isDescendant(g)).toBe(true)
    expect(kinship.isDescendant(r)).toBe(false)
  })
})

describe('highlight', () => {
  it('is on by default, kept per tree, and changes none of the answers', async () => {
    const { r } = await family()
    await treeStore.execute(setReference, { personId: r })
    await expect.poll(() => kinship.kinship?.referenceId).toBe(r)
    expect(kinship.highlight).toBe(true)
    await kinship.setHighlight(false)
    expect(await getSetting(treeStore.tree!.db, 'ui.kinship')).toBe(false)
    expect([kinship.kekuleOf(r), kinship.isAncestor(r)]).toEqual(['1', true])

    const path = treeStore.tree!.path
    await treeStore.close()
    expect(await treeStore.openPath(path)).toBe(true)
    await expect.poll(() => kinship.highlight).toBe(false)
  })
})
