// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useTreeStore } from '@/tree/stores/tree'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useHistoryStore } from '@/versions/stores/history'
import { actionForKey } from './useGlobalShortcuts'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

beforeEach(async () => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: {} } as OpenTree
  await new Promise((resolve) => setTimeout(resolve, 0))
  const history = useHistoryStore()
  history.undoLabel = 'Persoon toegevoegd: Jan'
  history.redoLabel = 'Stamboom hernoemd'
})

function keyDown(key: string, held: KeyboardEventInit, target: string): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, ...held })
  const element = document.createElement(target)
  Object.defineProperty(event, 'target', { value: element })
  return event
}

describe('the action a key runs', () => {
  it.each<[string, string, KeyboardEventInit, string, string | null]>([
    ['Ctrl+Z outside a field undoes in the tree', 'z', { ctrlKey: true }, 'main', 'edit.undo'],
    ['Ctrl+Z in an input is the field’s own', 'z', { ctrlKey: true }, 'input', null],
    ['Ctrl+Y in a text area is the field’s own', 'y', { ctrlKey: true }, 'textarea', null],
    ['Ctrl+Y outside a field redoes', 'y', { ctrlKey: true }, 'main', 'edit.redo'],
    ['Ctrl+Shift+Z outside a field redoes too', 'Z', { ctrlKey: true, shiftKey: true }, 'main', 'edit.redoAlt'],
    ['Ctrl+S in an input still saves', 's', { ctrlKey: true }, 'input', 'file.save'],
    ['Ctrl+Shift+N in a select opens a new tree', 'N', { ctrlKey: true, shiftKey: true }, 'select', 'file.newTree'],
    ['Ctrl+C is left to the web view', 'c', { ctrlKey: true }, 'main', null],
    ['F9 is left to the web view', 'F9', {}, 'main', null],
    ['Ctrl+P names an action that is not registered', 'p', { ctrlKey: true }, 'main', null],
    ['Ctrl+F opens the search', 'f', { ctrlKey: true }, 'main', 'search.focus'],
    ['Ctrl+N makes a new person', 'n', { ctrlKey: true }, 'main', 'person.new'],
    ['Home in an input goes to the reference person', 'Home', {}, 'input', 'nav.reference'],
    ['Alt+Left goes back only where there is a way back', 'ArrowLeft', { altKey: true }, 'main', null],
    ['a bare modifier runs nothing', 'Control', { ctrlKey: true }, 'main', null],
  ])('%s', (_, key, held, target, expected) => {
    expect(actionForKey(keyDown(key, held, target))).toBe(expected)
  })

  it('leaves a key whose action is not enabled to the web view', () => {
    useHistoryStore().undoLabel = null
    expect(actionForKey(keyDown('z', { ctrlKey: true }, 'main'))).toBeNull()
  })
})
