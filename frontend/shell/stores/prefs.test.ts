// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { i18n } from '@/i18n'
import { prefsStorageKey } from '../prefs/preferences'
import { usePrefsStore } from './prefs'

let systemDark = false
const mediaListeners = new Set<(event: { matches: boolean }) => void>()

function setSystemDark(dark: boolean): void {
  systemDark = dark
  mediaListeners.forEach((listener) => listener({ matches: dark }))
}

beforeEach(() => {
  systemDark = false
  mediaListeners.clear()
  vi.stubGlobal('matchMedia', (query: string) => ({
    get matches() {
      return query.includes('dark') && systemDark
    },
    media: query,
    addEventListener: (_: string, listener: (event: { matches: boolean }) => void) => mediaListeners.add(listener),
    removeEventListener: (_: string, listener: (event: { matches: boolean }) => void) => mediaListeners.delete(listener),
  }))
  localStorage.clear()
  const root = document.documentElement
  root.removeAttribute('style')
  root.removeAttribute('data-theme')
  root.removeAttribute('data-density')
  setActivePinia(createPinia())
})

afterEach(() => {
  vi.unstubAllGlobals()
})

const root = () => document.documentElement
const savedPrefs = () => JSON.parse(localStorage.getItem(prefsStorageKey) ?? 'null')

describe('creating the store', () => {
  it('puts the default look and Dutch on the document without a stored value', () => {
    setSystemDark(true)
    usePrefsStore()
    expect(root().getAttribute('data-theme')).toBe('dark')
    expect(root().style.getPropertyValue('--font-ui')).toBe("'Geist', system-ui, sans-serif")
    expect(root().style.fontSize).toBe('16px')
    expect(root().style.getPropertyValue('--list-scale')).toBe('1')
    expect(root().getAttribute('data-density')).toBe('normal')
    expect(i18n.global.locale.value).toBe('nl')
    expect(root().lang).toBe('nl')
  })

  it('shows a stored language it does not know in Dutch and keeps it stored', async () => {
    localStorage.setItem(prefsStorageKey, JSON.stringify({ language: 'de' }))
    const store = usePrefsStore()
    expect(i18n.global.locale.value).toBe('nl')
    store.prefs.zoom = 1.1
    await nextTick()
    expect(savedPrefs().language).toBe('de')
  })
})

describe('writing straight through', () => {
  it('saves the whole object once for changes made in one go', async () => {
    const store = usePrefsStore()
    const setItem = vi.spyOn(Storage.prototype, 'setItem')
    store.prefs.fontSize = 18
    store.prefs.density = 'compact'
    await nextTick()
    expect(setItem).toHaveBeenCalledTimes(1)
    expect(savedPrefs()).toMatchObject({ fontSize: 18, density: 'compact', workspace: 'invoeren' })
    expect(root().style.fontSize).toBe('18px')
    expect(root().getAttribute('data-density')).toBe('compact')
  })

  it('follows the system while the mode is system, and only then', async () => {
    const store = usePrefsStore()
    setSystemDark(true)
    await nextTick()
    expect(root().getAttribute('data-theme')).toBe('dark')
    store.prefs.mode = 'light'
    await nextTick()
    setSystemDark(false)
    setSystemDark(true)
    await nextTick()
    expect(root().getAttribute('data-theme')).toBe('light')
  })

  it('switches the interface language', async () => {
    const store = usePrefsStore()
    store.prefs.language = 'fy'
    await nextTick()
    expect(i18n.global.locale.value).toBe('fy')
    expect(root().lang).toBe('fy')
    store.prefs.language = 'nl'
    await nextTick()
  })
})

describe('setZoom', () => {
  it.each([
    ['2', 2, 1.6],
    ['0.5', 0.5, 0.7],
    ['1.234', 1.234, 1.23],
    ['a step in from 1.55', 1.55 + 0.1, 1.6],
  ])('%s gives %d', (_, z, expected) => {
    const store = usePrefsStore()
    store.setZoom(z)
    expect(store.prefs.zoom).toBe(expected)
  })
})

describe('presets', () => {
  it('applies a built-in look and asks for its layout and card template, leaving zoom and language', () => {
    const store = usePrefsStore()
    store.prefs.zoom = 1.25
    store.prefs.language = 'en'
    store.applyPreset('presentatie')
    expect(store.prefs).toMatchObject({
      mode: 'dark',
      fontSize: 18,
      listScale: 1.2,
      density: 'comfortable',
      preset: 'presentatie',
      zoom: 1.25,
      language: 'en',
    })
    expect(store.layoutRequest).toEqual({ name: 'presenteren', n: 1 })
    expect(store.templateRequest).toBe('photos')
    store.prefs.language = 'nl'
  })

  it('gives a copy of the preset colours, so editing them leaves the preset alone', () => {
    const store = usePrefsStore()
    store.applyPreset('rustig')
    store.prefs.theme.light.acc = '#000000'
    expect(store.presets.find((p) => p.id === 'rustig')?.theme.light.acc).toBe('#4b7a6a')
  })

  it('ignores an id that is no preset', () => {
    const store = usePrefsStore()
    store.applyPreset('nope')
    expect(store.prefs.preset).toBeNull()
    expect(store.layoutRequest).toBeNull()
  })

  it('saves the look under the trimmed name and makes it the preset in force', () => {
    const store = usePrefsStore()
    const preset = store.savePreset('  Mijn look  ', 'research', null)
    expect(preset).toMatchObject({ name: 'Mijn look', description: '', custom: true, cardTemplate: 'research' })
    expect(preset?.theme.name).toBe('Mijn look')
    expect(preset?.id).toMatch(/^own-[0-9a-z]+$/)
    expect(store.prefs.preset).toBe(preset?.id)
    expect(store.presets.at(-1)).toEqual(preset)
  })

  it('saves nothing under a blank name', () => {
    const store = usePrefsStore()
    expect(store.savePreset('   ', null, null)).toBeNull()
    expect(store.prefs.customPresets).toEqual([])
  })

  it('deleting the own preset in force clears the preset and keeps the colours', () => {
    const store = usePrefsStore()
    store.prefs.theme.light.acc = '#123456'
    const preset = store.savePreset('Mine', null, null)!
    store.deletePreset(preset.id)
    expect(store.prefs.preset).toBeNull()
    expect(store.prefs.customPresets).toEqual([])
    expect(store.prefs.theme.light.acc).toBe('#123456')
  })
})

describe('reset', () => {
  it('puts appearance back, the language included', () => {
    const store = usePrefsStore()
    store.applyPreset('toegankelijk')
    store.prefs.language = 'en'
    store.reset('appearance')
    expect(store.prefs).toMatchObject({ language: 'nl', mode: 'system', preset: null })
    expect(store.prefs.theme).toEqual({ name: 'Verdalin', light: {}, dark: {} })
    expect(store.prefs.fontSize).toBe(18)
  })

  it('clears the last layout and asks for the standard one, keeping saved layouts', () => {
    const store = usePrefsStore()
    store.prefs.layouts = [{ id: 'l1', name: 'Mine', json: {} }]
    store.prefs.lastLayout = { grid: 1 }
    store.reset('layout')
    expect(store.prefs.lastLayout).toBeNull()
    expect(store.prefs.layouts).toHaveLength(1)
    expect(store.layoutRequest).toEqual({ name: 'invoeren', n: 1 })
  })

  it('treats any other section as the shortcuts', () => {
    const store = usePrefsStore()
    store.prefs.shortcuts = { profile: 'vscode', overrides: { a: 'b' } }
    store.prefs.fontSize = 20
    store.reset('shortcuts')
    expect(store.prefs.shortcuts).toEqual({ profile: 'aldfaer', overrides: {} })
    expect(store.prefs.fontSize).toBe(20)
  })
})
