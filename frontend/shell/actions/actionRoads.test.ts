// @vitest-environment jsdom
// Every road to an action: what a menu offers can also be found in the palette and,
// where a profile binds it, run by its key under both profiles.
import { composeFeatures } from '@/shell/composition'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useAiStore } from '@/ai/stores/ai'
import { useFamilyStore } from '@/editing/stores/family'
import { useSelectionStore } from '@/editing/stores/selection'
import { useCopyToTreeStore } from '@/exchange/copy/stores/copyToTree'
import { i18n } from '@/i18n'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import { useHistoryStore } from '@/versions/stores/history'
import { menuBarMenus } from '../menus/menuBarMenus'
import { paletteActionRows } from '../palette/actionRows'
import { shortcutProfiles } from '../shortcuts/profiles'
import { shortcutManager } from '../shortcuts/shortcutManager'
import { actionForKey } from '../shortcuts/useGlobalShortcuts'
import { useActions } from './useActions'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

beforeEach(async () => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  i18n.global.locale.value = 'en'
  setActivePinia(createPinia())
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: { query: async () => [] } } as unknown as OpenTree
  await new Promise((resolve) => setTimeout(resolve, 0))
  const history = useHistoryStore()
  history.undoLabel = 'Persoon toegevoegd: Jan'
  history.redoLabel = 'Stamboom hernoemd'
  // A person chosen in a tree someone shares with the user, with a way back and forward.
  const selection = useSelectionStore()
  selection.currentId = 'p1'
  selection.backStack = ['p0']
  selection.forwardStack = ['p2']
  // ... who has one relative of every kind; the stores' own first loads end before.
  useCopyToTreeStore()
  const familyStore = useFamilyStore()
  await new Promise((resolve) => setTimeout(resolve, 0))
  const relative = (id: string, sex: string) => ({ id, displayName: id, sex, birth: { kind: 'none' }, death: { kind: 'none' } }) as const
  const child = { parentChildId: 'l2', person: relative('c', 'F'), type: 'biological', order: 0 }
  familyStore.family = {
    personId: 'p1',
    parents: [{ parentChildId: 'l1', person: relative('u', 'U'), type: 'biological', certainty: 3, relationshipId: null }],
    partners: [{ relationshipId: 'r', relationshipType: 'marriage', certainty: 3, partner: relative('w', 'F'), facts: [], marriage: null, children: [child] }],
    otherChildren: [],
    siblings: [{ person: relative('s', 'M'), half: false, deathCause: null }],
  }
  useCopyToTreeStore().canCopyToTree = true
  // AI is on for the user and for this tree, once the store has read the tree's own switch.
  const ai = useAiStore()
  await new Promise((resolve) => setTimeout(resolve, 0))
  ai.globalEnabled = true
  ai.treeEnabled = true
})

const keyNames: Record<string, string> = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Esc: 'Escape', Space: ' ' }

/** The key-down event that a canonical combination stands for, on the page outside any field. */
function pressOf(accelerator: string): KeyboardEvent {
  const parts = accelerator.split('+')
  const key = parts.pop()!
  const event = new KeyboardEvent('keydown', {
    key: keyNames[key] ?? key,
    ctrlKey: parts.includes('Ctrl'),
    altKey: parts.includes('Alt'),
    shiftKey: parts.includes('Shift'),
  })
  Object.defineProperty(event, 'target', { value: document.createElement('main') })
  return event
}

const menuActions = () => {
  const { actions } = useActions()
  return [...new Set(menuBarMenus.flatMap((menu) => menu.items))].filter((item) => actions.has(item))
}

describe('every action that a menu offers', () => {
  it('is registered in the menus at least for the tree, the view, the persons, the way between them and the help', () => {
    expect(menuActions()).toEqual(
      expect.arrayContaining(['file.save', 'app.quit', 'edit.undo', 'palette.open', 'view.zoomIn', 'help.shortcuts', 'person.new', 'nav.back', 'nav.forward', 'nav.reference']),
    )
  })

  it('is enabled here and found in the palette by its label', () => {
    const { isEnabled } = useActions()
    const t = i18n.global.t
    for (const id of menuActions()) {
      expect(isEnabled(id), id).toBe(true)
      if (id === 'palette.open') continue
      expect(paletteActionRows(t(`actions.${id}`), t).map((row) => row.id), id).toContain(id)
    }
  })

  it.each(Object.keys(shortcutProfiles))('runs by its key under the %s profile where the profile binds it', (profile) => {
    shortcutManager.use(profile, {})
    const bindings = shortcutProfiles[profile].bindings
    const bound = menuActions().filter((id) => bindings.has(id))
    expect(bound.length).toBeGreaterThan(5)
    for (const id of bound) expect(actionForKey(pressOf(shortcutManager.accelerator(id)!)), id).toBe(id)
    shortcutManager.use('aldfaer', {})
  })
})

describe('the palette never offers', () => {
  it('the alternative redo nor itself', () => {
    const ids = paletteActionRows('', (key) => key).concat(paletteActionRows('re', (key) => key)).map((row) => row.id)
    expect(ids).not.toContain('edit.redoAlt')
    expect(paletteActionRows('Search and commands', i18n.global.t)).toEqual([])
  })

  it('more than six rows without a query and eight with one', () => {
    expect(paletteActionRows('', i18n.global.t)).toHaveLength(6)
    expect(paletteActionRows('e', i18n.global.t)).toHaveLength(8)
  })

  it('finds the three zoom actions by "zoom"', () => {
    expect(paletteActionRows('ZOOM', i18n.global.t).map((row) => row.label)).toEqual(['Zoom in', 'Zoom out', 'Reset zoom'])
  })
})
