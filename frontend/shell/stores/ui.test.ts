// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { usePrefsStore } from './prefs'
import { useUiStore } from './ui'

beforeEach(() => {
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: query.includes('dark'),
    addEventListener: () => {},
    removeEventListener: () => {},
  }))
  localStorage.clear()
  setActivePinia(createPinia())
})

describe('requests by counter', () => {
  it('counts a repeated request again, and starts at 1 after the taker cleared it', () => {
    const ui = useUiStore()
    ui.showSettings('ai')
    expect(ui.settingsRequest).toEqual({ section: 'ai', n: 1 })
    ui.showSettings('ai')
    expect(ui.settingsRequest).toEqual({ section: 'ai', n: 2 })
    ui.settingsRequest = null
    ui.showSettings('hub')
    expect(ui.settingsRequest).toEqual({ section: 'hub', n: 1 })
  })

  it.each([
    ['showOnMap', (ui: ReturnType<typeof useUiStore>) => ui.showOnMap('p1'), { mapFocusRequest: { placeId: 'p1', n: 1 } }],
    ['showGlobe', (ui: ReturnType<typeof useUiStore>) => ui.showGlobe(), { globeRequest: 1 }],
  ])('%s leaves its request waiting and brings the map workspace forward', (_, ask, expected) => {
    const ui = useUiStore()
    ask(ui)
    expect(ui).toMatchObject(expected)
    expect(ui.workspaceRequest).toEqual({ name: 'kaart', n: 1 })
  })
})

describe('exportGroup', () => {
  it('opens the export dialog with the group waiting for it to take', () => {
    const ui = useUiStore()
    ui.exportGroup('g1')
    expect([ui.exportOpen, ui.exportGroupRequest]).toEqual([true, { groupId: 'g1', n: 1 }])
  })
})

describe('toggleTheme', () => {
  it('turns system mode on a dark system into light and clears the preset', () => {
    const prefs = usePrefsStore()
    prefs.applyPreset('rustig')
    const ui = useUiStore()
    expect(ui.theme).toBe('dark')
    ui.toggleTheme()
    expect(prefs.prefs.mode).toBe('light')
    expect(prefs.prefs.preset).toBeNull()
    expect(ui.theme).toBe('light')
  })
})

describe('openMenu', () => {
  it('keeps the web view menu closed and opens at the pointer', () => {
    const ui = useUiStore()
    const preventDefault = vi.fn()
    const items = [{ label: 'Open', run: () => {} }]
    ui.openMenu({ clientX: 10, clientY: 20, preventDefault }, items)
    expect(preventDefault).toHaveBeenCalled()
    expect(ui.contextMenu).toEqual({ x: 10, y: 20, items })
  })
})
