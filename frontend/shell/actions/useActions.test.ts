// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useAiStore } from '@/ai/stores/ai'
import { useSelectionStore } from '@/editing/stores/selection'
import { useTreeStore, type Viewing } from '@/tree/stores/tree'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useHistoryStore } from '@/versions/stores/history'
import { useVersionStore } from '@/versions/stores/version'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import { useActions } from './useActions'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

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
  if (open) useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: { query: async () => [] } } as unknown as OpenTree
  await settled()
  const history = useHistoryStore()
  history.undoLabel = undo
  history.redoLabel = redo
}

const alwaysEnabled = ['file.newTree', 'file.open', 'file.finder', 'file.importGedcom', 'app.quit', 'view.toggleTheme', 'view.zoomIn', 'view.zoomOut', 'view.zoomReset', 'help.shortcuts', 'help.feedback', 'help.checkUpdates', 'help.whatsNew', 'help.about', 'help.docs', 'sync.openFromHub', 'sync.sharedWithMe']
const withTree = [
  'file.close',
  'file.backup',
  'file.rename',
  'file.save',
  'file.exportGedcom',
  'person.new',
  'nav.reference',
  'palette.open',
  'search.focus',
  'layout.invoeren',
  'layout.onderzoeken',
  'layout.presenteren',
  'window.resetLayout',
  'window.media',
  'window.settings',
  'window.sources',
  'window.places',
  'window.institutions',
  'window.issues',
  'window.rules',
  'window.duplicates',
  'window.history',
  'window.diff',
  'window.snapshots',
  'window.branches',
  'history.snapshot',
  'window.recent',
  'window.favorites',
  'window.todos',
  'window.groups',
  'window.thesaurus',
  'window.maintenance',
  'window.tree',
  'window.cardTemplates',
  'window.kinship',
  'window.decorativeTree',
  'window.map',
  'window.globe',
  'window.timeline',
  'window.reports',
  'window.publish',
  'window.calendar',
  'window.statistics',
  'sync.link',
  'window.review',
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
  it('offers no snapshot while a past state is viewed', async () => {
    await arrange({ open: true, undo: null, redo: null })
    useTreeStore().viewing = { seq: 1, label: 'Begin' } as Viewing
    const { isEnabled } = useActions()
    expect(isEnabled('history.snapshot')).toBe(false)
    expect(isEnabled('window.snapshots')).toBe(true)
  })
})

describe('the AI proposals', () => {
  it.each([
    ['without an open tree', false, true, true, false],
    ['while AI is off for the user', true, false, true, false],
    ['while AI is off for the tree', true, true, false, false],
    ['while AI is on for the user and the open tree', true, true, true, true],
  ])('are offered %s', async (_case, open, user, tree, enabled) => {
    await arrange({ open, undo: null, redo: null })
    const ai = useAiStore()
    await settled()
    ai.globalEnabled = user
    ai.treeEnabled = tree
    expect(useActions().isEnabled('window.proposals')).toBe(enabled)
  })

  it('open the panel through the docking area', () => {
    const heard: string[] = []
    const onOpen = (event: Event) => heard.push((event as CustomEvent).detail)
    window.addEventListener('verdalin:open-panel', onOpen)
    useActions().run('window.proposals')
    window.removeEventListener('verdalin:open-panel', onOpen)
    expect(heard).toEqual(['proposals'])
  })
})

describe('run by id', () => {
  it.each<[string, () => void, () => unknown, unknown]>([
    ['file.newTree', () => {}, () => useUiStore().newTreeDialogOpen, true],
    ['file.finder', () => {}, () => useUiStore().finderOpen, true],
    ['file.importGedcom', () => {}, () => useUiStore().importOpen, true],
    ['file.rename', () => {}, () => useUiStore().renameDialogOpen, true],
    ['palette.open', () => {}, () => useUiStore().paletteOpen, true],
    ['help.shortcuts', () => {}, () => useUiStore().shortcutsOpen, true],
    ['history.snapshot', () => {}, () => useVersionStore().snapshotOpen, true],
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
    run('window.cardTemplates')
    window.removeEventListener('verdalin:open-panel', onOpen)
    window.removeEventListener('verdalin:reset-layout', onReset)
    expect(usePrefsStore().layoutRequest).toEqual({ name: 'onderzoeken', n: 2 })
    expect(heard).toEqual(['verdalin:reset-layout:', 'verdalin:open-panel:settings', 'verdalin:open-panel:cardTemplates'])
  })

  it('opens the search panel, then asks it for the cursor once the panel can listen', async () => {
    const heard: string[] = []
    const onOpen = (event: Event) => heard.push(`open:${(event as CustomEvent).detail}`)
    const onFocus = () => heard.push('focus')
    window.addEventListener('verdalin:open-panel', onOpen)
    window.addEventListener('verdalin:focus-search', onFocus)
    useActions().run('search.focus')
    expect(heard).toEqual(['open:search'])
    await new Promise((resolve) => setTimeout(resolve, 0))
    window.removeEventListener('verdalin:open-panel', onOpen)
    window.removeEventListener('verdalin:focus-search', onFocus)
    expect(heard).toEqual(['open:search', 'focus'])
  })

  it('runs without testing the enabled rule', async () => {
    const treeStore = useTreeStore()
    treeStore.close = vi.fn(async () => {})
    useActions().run('file.close')
    expect(treeStore.close).toHaveBeenCalledOnce()
  })
})

describe('an id that is not registered', () => {
  it.each(['reports.print', 'edit.copy', 'nonsense'])('%s is not enabled and runs nothing', (id) => {
    const { isEnabled, run } = useActions()
    expect(isEnabled(id)).toBe(false)
    expect(() => run(id)).not.toThrow()
  })
})

describe('going from person to person', () => {
  it('goes back and forward only where the way leads somewhere', async () => {
    await arrange({ open: true, undo: null, redo: null })
    const selection = useSelectionStore()
    const { isEnabled, run } = useActions()
    const ways = () => [isEnabled('nav.back'), isEnabled('nav.forward')]
    selection.select('a')
    expect(ways()).toEqual([false, false])
    selection.select('b')
    selection.select('c')
    expect(ways()).toEqual([true, false])
    run('nav.back')
    run('nav.back')
    expect(selection.currentId).toBe('a')
    expect(ways()).toEqual([false, true])
    run('nav.forward')
    expect(selection.currentId).toBe('b')
    expect(ways()).toEqual([true, true])
  })

  it('offers the person actions only while a person is shown', async () => {
    await arrange({ open: true, undo: null, redo: null })
    const { isEnabled } = useActions()
    const personActions = ['person.delete', 'person.setReference', 'person.toggleFavorite']
    expect(personActions.map(isEnabled)).toEqual([false, false, false])
    useSelectionStore().select('a')
    expect(personActions.map(isEnabled)).toEqual([true, true, true])
  })

  it('asks to delete the person shown, deleting nothing itself', async () => {
    await arrange({ open: true, undo: null, redo: null })
    useSelectionStore().select('a')
    const treeStore = useTreeStore()
    treeStore.execute = vi.fn(async () => null) as typeof treeStore.execute
    useActions().run('person.delete')
    expect(useUiStore().deletePersonId).toBe('a')
    expect(treeStore.execute).not.toHaveBeenCalled()
  })

  it('goes home to the reference person', async () => {
    await arrange({ open: true, undo: null, redo: null })
    useSelectionStore().select('a')
    useTreeStore().referenceId = 'ref'
    useActions().run('nav.reference')
    expect(useSelectionStore().currentId).toBe('ref')
    expect(useSelectionStore().backStack).toEqual(['a'])
  })

  it.each([
    ['with a person shown offers to make that one the reference person', 'a', true],
    ['with nobody shown only advises', null, false],
  ])('without a reference person %s', async (_, shown, offered) => {
    await arrange({ open: true, undo: null, redo: null })
    if (shown) useSelectionStore().select(shown)
    const treeStore = useTreeStore()
    treeStore.execute = vi.fn(async () => null) as typeof treeStore.execute
    const info = vi.spyOn(toast, 'info').mockImplementation(() => 0)
    useActions().run('nav.reference')
    expect(useSelectionStore().currentId).toBe(shown)
    const [, options] = info.mock.calls[0] as [string, { action?: { onClick: () => void } }]
    expect(options.action !== undefined).toBe(offered)
    options.action?.onClick()
    if (offered) expect(treeStore.execute).toHaveBeenCalledWith(expect.objectContaining({ type: 'tree.setReference' }), { personId: 'a' })
    info.mockRestore()
  })
})

describe('a new person', () => {
  it('is created, made current and gets the cursor in its name, with the person list brought forward', async () => {
    await arrange({ open: true, undo: null, redo: null })
    const treeStore = useTreeStore()
    treeStore.execute = vi.fn(async () => ({ result: 'new' })) as unknown as typeof treeStore.execute
    const ui = useUiStore()
    const listAsked = ui.showListSignal
    useActions().run('person.new')
    await settled()
    expect(treeStore.execute).toHaveBeenCalledWith(expect.objectContaining({ type: 'person.create' }), {})
    expect(useSelectionStore().currentId).toBe('new')
    expect(ui.focusNameFor).toBe('new')
    expect(ui.showListSignal).toBe(listAsked + 1)
  })

  it('that could not be created leaves the current person and the views alone', async () => {
    await arrange({ open: true, undo: null, redo: null })
    useSelectionStore().select('a')
    const treeStore = useTreeStore()
    treeStore.execute = vi.fn(async () => null) as typeof treeStore.execute
    const ui = useUiStore()
    const listAsked = ui.showListSignal
    useActions().run('person.new')
    await settled()
    expect(useSelectionStore().currentId).toBe('a')
    expect(ui.focusNameFor).toBeNull()
    expect(ui.showListSignal).toBe(listAsked)
  })
})
