// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { useBackend } from '../../../tests/support/channel'
import { usePrefsStore } from '@/shell/stores/prefs'
import { getSetting, setSetting } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import type { CardTemplate } from '../cards/cardTemplate'
import { useTreeViewStore } from './treeView'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let db: TreeDb

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Hoekstra')).toBe(true)
  db = treeStore.tree!.db
})
afterEach(() => treeStore.close())

async function loadedStore() {
  const store = useTreeViewStore()
  await store.load()
  return store
}

const own = (id: string): CardTemplate => ({ id, name: id, width: 200, showPhoto: false, levels: { far: ['name'], mid: ['name'], near: ['name'] }, rules: [], builtin: false })

/** Lets the watcher send its write, then waits for the writes to land. */
const settled = async () => {
  await nextTick()
  await new Promise((resolve) => setTimeout(resolve, 50))
}

describe('the chart settings', () => {
  it('cuts stored generation counts back to what a chart reaches', async () => {
    await setSetting(db, 'tree-view', { up: 52, down: 40 })
    const store = await loadedStore()
    expect([store.up, store.down]).toEqual([12, 8])
  })

  it('reads the defaults from a tree without settings, and a damaged row as missing keys', async () => {
    await setSetting(db, 'tree-view', { mode: 'spiral', up: -3, spouses: 'yes', templateId: 'research', templateIds: { fan: 'photos' } })
    const store = await loadedStore()
    expect([store.mode, store.up, store.down, store.spouses, store.orientation]).toEqual(['ancestors', 4, 3, true, 'horizontal'])
    expect(store.templateIds).toEqual({ ancestors: 'research', descendants: 'research', hourglass: 'research', fan: 'photos', butterfly: 'research' })
  })

  it('writes the whole view on a change, ending on the last value of a slider drag', async () => {
    const store = await loadedStore()
    for (const up of [5, 6, 7, 8, 9]) {
      store.up = up
      await nextTick()
    }
    store.mode = 'fan'
    store.templateId = 'photos'
    const last = { mode: 'fan', up: 9, templateId: 'photos', templateIds: { fan: 'photos', ancestors: 'compact' } }
    // Writes go one at a time, so on a busy machine the last may land well after the drag.
    await vi.waitFor(async () => expect(await getSetting(db, 'tree-view')).toMatchObject(last), { timeout: 5000 })
    await settled()
    expect(await getSetting(db, 'tree-view')).toMatchObject(last)
  })

  it('falls back to the compact template for a template that is gone', async () => {
    await setSetting(db, 'tree-view', { templateId: 'gone' })
    await setSetting(db, 'card-templates', [own('t1')])
    const store = await loadedStore()
    expect(store.template.id).toBe('compact')
    expect(store.templates.map((t) => t.id)).toEqual(['compact', 'photos', 'research', 't1'])
    store.templateIds = { ancestors: 't1', descendants: 't1', hourglass: 't1', fan: 'photos', butterfly: 'compact' }
    expect(store.otherModesWith('t1')).toEqual(['descendants', 'hourglass'])
    store.forgetTemplate('t1')
    expect(Object.values(store.templateIds)).toEqual(['compact', 'compact', 'compact', 'photos', 'compact'])
    await settled()
  })

  it('keeps cards moved by hand per layout key, a move under one unit removing the offset', async () => {
    const store = await loadedStore()
    await store.placeCard('ancestors:horizontal:p1:', 'n2', [40.4, -12.6])
    await store.placeCard('ancestors:horizontal:p1:', 'n3', [10, 10])
    await store.placeCard('ancestors:horizontal:p1:', 'n3', [0.6, -0.9])
    await store.placeCard('fan:horizontal:p1:', 'n2', [5, 5])
    expect(await getSetting(db, 'tree-card-offsets')).toEqual({ 'ancestors:horizontal:p1:': { n2: [40, -13] }, 'fan:horizontal:p1:': { n2: [5, 5] } })
    await store.resetCards('ancestors:horizontal:p1:')
    expect(await getSetting(db, 'tree-card-offsets')).toEqual({ 'fan:horizontal:p1:': { n2: [5, 5] } })
  })

  it('stores its own templates whole', async () => {
    const store = await loadedStore()
    await store.saveTemplates([own('t1'), own('t2')])
    expect(((await getSetting(db, 'card-templates')) as CardTemplate[]).map((t) => t.id)).toEqual(['t1', 't2'])
  })

  it('gives every mode the template of a style preset', async () => {
    const store = await loadedStore()
    usePrefsStore().applyPreset('presentatie')
    await settled()
    expect(new Set(Object.values(store.templateIds))).toEqual(new Set(['photos']))
    await vi.waitFor(async () => expect(await getSetting(db, 'tree-view')).toMatchObject({ templateId: 'photos' }), { timeout: 5000 })
  })
})
