import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createPerson } from '@/records/persons/commands'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { useHistoryStore } from '@/versions/stores/history'
import { useFavoritesStore } from './favorites'
import { useSelectionStore } from './selection'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let selection: ReturnType<typeof useSelectionStore>
let folder: string

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  selection = useSelectionStore()
  folder = scratchFolder(home)
  expect(await treeStore.create(folder, 'Familie Visser')).toBe(true)
})
afterEach(() => treeStore.close())

async function persons(...given: string[]): Promise<string[]> {
  const ids: string[] = []
  for (const name of given) ids.push((await treeStore.execute(createPerson, { name: { given: name, surname: 'Visser' } }))!.result)
  return ids
}

describe('selection history', () => {
  it('selecting the current person again changes nothing and sends no event', async () => {
    const [a] = await persons('Anna')
    const seen: unknown[] = []
    treeStore.events.on('selection.changed', (event) => seen.push(event))
    selection.select(a)
    selection.select(a)
    expect(seen).toEqual([{ personId: a }])
    expect(selection.backStack).toEqual([])
  })

  it('goes back and forward, and a new choice empties the way forward', async () => {
    const [a, b, c, d] = await persons('Anna', 'Bart', 'Cor', 'Dirk')
    for (const id of [a, b, c]) selection.select(id)
    selection.goBack()
    expect(selection.currentId).toBe(b)
    expect(selection.forwardStack).toEqual([c])
    selection.select(d)
    expect(selection.forwardStack).toEqual([])
    selection.goBack()
    expect(selection.currentId).toBe(b)
    selection.goForward()
    expect(selection.currentId).toBe(d)
  })

  it('keeps repeats on the way back: A, B, A, B and three steps back end at A', async () => {
    const [a, b] = await persons('Anna', 'Bart')
    for (const id of [a, b, a, b]) selection.select(id)
    expect(selection.backStack).toEqual([a, b, a])
    for (let i = 0; i < 3; i++) selection.goBack()
    expect(selection.currentId).toBe(a)
  })

  it('keeps the 50 most recently viewed persons, newest first', async () => {
    const ids = await persons(...Array.from({ length: 51 }, (_, i) => `P${i}`))
    for (const id of ids) selection.select(id)
    await expect.poll(() => selection.recent[0]?.id).toBe(ids[50])
    expect(selection.recent).toHaveLength(50)
    expect(selection.recent[0].id).toBe(ids[50])
    expect(selection.recent.map((person) => person.id)).not.toContain(ids[0])
  })

  it('undoing the creation of the current person goes back to the previous person, or to none', async () => {
    const [a] = await persons('Anna')
    selection.select(a)
    const [b] = await persons('Bart')
    selection.select(b)
    await useHistoryStore().undo()
    await expect.poll(() => selection.currentId).toBe(a)
    await expect.poll(() => selection.recent.map((person) => person.id)).toEqual([a])
    await useHistoryStore().undo()
    await expect.poll(() => selection.currentId).toBeNull()
  })

  it('starts empty after the tree is closed and opened again', async () => {
    const [a, b] = await persons('Anna', 'Bart')
    selection.select(a)
    selection.select(b)
    const path = treeStore.tree!.path
    await treeStore.close()
    expect(await treeStore.openPath(path)).toBe(true)
    expect([selection.currentId, selection.backStack, selection.recent]).toEqual([null, [], []])
  })
})

describe('favourites', () => {
  it('toggling twice leaves the list as it was, with the change labels', async () => {
    const favorites = useFavoritesStore()
    const [a] = await persons('Anna')
    expect(await favorites.toggle(a, 'Anna Visser')).toBe(true)
    await expect.poll(() => favorites.isFavorite(a)).toBe(true)
    expect(await favorites.toggle(a)).toBe(false)
    await expect.poll(() => favorites.ids).toEqual([])
    const labels = await treeStore.tree!.db.query<{ label: string }>('SELECT command_label AS label FROM changes GROUP BY command_id ORDER BY MAX(seq) DESC LIMIT 2')
    expect(labels.map((row) => row.label)).toEqual(['Favoriet verwijderd', 'Favoriet toegevoegd: Anna Visser'])
  })
})
