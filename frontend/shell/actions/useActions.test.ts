// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useTreeStore } from '@/tree/stores/tree'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useHistoryStore } from '@/versions/stores/history'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import { useActions } from './useActions'

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
})

const settled = () => new Promise((resolve) => setTimeout(resolve, 0))

interface State {
  open: boolean
  undo: string | null
  redo: string | null
}

async function arrange({ open, undo, redo }: State): Promise<void> {
  if (open) useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: {} } as OpenTree
  await settled()
  const history = useHistoryStore()
  history.undoLabel = undo
  history.redoLabel = redo
}

const alwaysEnabled = ['file.newTree', 'file.open', 'file.finder', 'app.quit', 'view.toggleTheme', 'view.zoomIn', 'view.zoomOut', 'view.zoomReset', 'help.shortcuts', 'help.docs']
const withTree = [
  'file.close',
  'file.backup',
  'file.rename',
  'file.save',
  'palette.open',
  'layout.invoeren',
  'layout.onderzoeken',
  'layout.presenteren',
  'window.resetLayout',
  'window.media',
  'window.settings',
  'window.sources',
  'window.places',
  'window.institutions',
  'window.recent',
  'window.favorites',
  'window.issues',
  'window.rules',
]

describe('enabled rules', () => {
  it.each<[string, State, string[]]>([
    ['no tree open', { open: false, undo: null, redo: null }, alwaysEnabled],
    ['a tree open with nothing to undo', { open: true, undo: null, redo: null }, [...alwaysEnabled, ...withTree]],
    ['something to undo', { open: true, undo: 'Persoon toegevoegd: Jan', redo: null }, [...alwaysEnabled, ...withTree, 'edit.undo']],
    ['something to redo', { open: true, undo: null, redo: 'Persoon toegevoegd: Jan' }, [...alwaysEnabled, ...withTree, 'edit.redo', 'edit.redoAlt']],
  ])('%s', async (_, state, enabled) => {
    await arrange(state)
    const { actions, isEnabled } = useActions()
    expect([...actions.keys()].filter(isEnabled).sort()).toEqual([...enabled].sort())
  })
})

describe('run by id', () => {
  it.each<[string, () => void, () => unknown, unknown]>([
    ['file.newTree', () => {}, () => useUiStore().newTreeDialogOpen, true],
    ['file.finder', () => {}, () => useUiStore().finderOpen, true],
    ['file.rename', () => {}, () => useUiStore().renameDialogOpen, true],
    ['palette.open', () => {}, () => useUiStore().paletteOpen, true],
    ['help.shortcuts', () => {}, () => useUiStore().shortcutsOpen, true],
    ['view.zoomIn', () => usePrefsStore().setZoom(1.6), () => usePrefsStore().prefs.zoom, 1.6],
    ['view.zoomOut', () => usePrefsStore().setZoom(1.2), () => usePrefsStore().prefs.zoom, 1.1],
    ['view.zoomReset', () => usePrefsStore().setZoom(1.3), () => usePrefsStore().prefs.zoom, 1],
    ['view.toggleTheme', () => {}, () => useUiStore().theme, 'dark'],
  ])('%s', (id, before, read, expected) => {
    before()
    useActions().run(id)
    expect(read()).toBe(expected)
  })

  it.each([
    ['edit.undo', 'undo'],
    ['edit.redo', 'redo'],
    ['edit.redoAlt', 'redo'],
  ] as const)('%s goes through the history store', (id, operation) => {
    const history = useHistoryStore()
    history[operation] = vi.fn(async () => {})
    useActions().run(id)
    expect(history[operation]).toHaveBeenCalledOnce()
  })

  it('asks the docking area for a standard layout, a reset and a panel', () => {
    const heard: string[] = []
    const listen = (type: string) => (event: Event) => heard.push(`${type}:${(event as CustomEvent).detail ?? ''}`)
    const onOpen = listen('verdalin:open-panel')
    const onReset = listen('verdalin:reset-layout')
    window.addEventListener('verdalin:open-panel', onOpen)
    window.addEventListener('verdalin:reset-layout', onReset)
    const { run } = useActions()
    run('layout.onderzoeken')
    run('layout.onderzoeken')
    run('window.resetLayout')
    run('window.settings')
    window.removeEventListener('verdalin:open-panel', onOpen)
    window.removeEventListener('verdalin:reset-layout', onReset)
    expect(usePrefsStore().layoutRequest).toEqual({ name: 'onderzoeken', n: 2 })
    expect(heard).toEqual(['verdalin:reset-layout:', 'verdalin:open-panel:settings'])
  })

  it('runs without testing the enabled rule', async () => {
    const treeStore = useTreeStore()
    treeStore.close = vi.fn(async () => {})
    useActions().run('file.close')
    expect(treeStore.close).toHaveBeenCalledOnce()
  })
})

describe('an id that is not registered', () => {
  it.each(['person.new', 'edit.copy', 'nonsense'])('%s is not enabled and runs nothing', (id) => {
    const { isEnabled, run } = useActions()
    expect(isEnabled(id)).toBe(false)
    expect(() => run(id)).not.toThrow()
  })
})
