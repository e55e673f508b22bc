import { describe, expect, it } from 'vitest'
import { cardTabIds, defaultPrefs, readPrefs } from './preferences'

const stored = (value: unknown) => JSON.stringify(value)

describe('readPrefs', () => {
  it.each([
    ['nothing stored', null],
    ['an empty text', ''],
    ['text that is no JSON', '{mode:'],
    ['card tabs that are no list', stored({ mode: 'dark', card: { tabs: 'person' } })],
  ])('gives every default for %s', (_, text) => {
    expect(readPrefs(text)).toEqual(defaultPrefs())
  })

  it.each([
    ['the earlier default order', ['person', 'facts', 'religion', 'marriage', 'sources', 'media', 'notes', 'misc', 'history'], [...cardTabIds]],
    ['an own order with a retired tab', ['history', 'facts', 'person'], ['history', 'person']],
  ])('reads card tabs of %s', (_, tabs, expected) => {
    expect(readPrefs(stored({ card: { tabs } })).card.tabs).toEqual(expected)
  })

  it('drops hidden card tabs that no longer exist', () => {
    expect(readPrefs(stored({ card: { hidden: ['facts', 'notes'] } })).card.hidden).toEqual(['notes'])
  })

  it('fills members missing from a stored object one level deep and keeps the stored ones', () => {
    const prefs = readPrefs(
      stored({
        mode: 'dark',
        card: { showAge: false },
        theme: { name: 'Mine' },
        shortcuts: { overrides: { 'file.save': 'Ctrl+S' } },
      }),
    )
    expect(prefs.mode).toBe('dark')
    expect(prefs.fontSize).toBe(16)
    expect(prefs.card).toMatchObject({ showAge: false, showKekule: true, tabs: [...cardTabIds] })
    expect(prefs.theme).toEqual({ name: 'Mine', light: {}, dark: {} })
    expect(prefs.shortcuts).toEqual({ profile: 'aldfaer', overrides: { 'file.save': 'Ctrl+S' } })
  })

  it.each([
    ['mode', { mode: 'sepia' }, 'mode', 'system'],
    ['font', { font: 'comic' }, 'font', 'geist'],
    ['density', { density: 'airy' }, 'density', 'normal'],
  ])('reads an unknown %s as its default', (_, value, field, expected) => {
    expect(readPrefs(stored(value))[field as 'mode' | 'font' | 'density']).toBe(expected)
  })

  it('reads colour maps that are no maps as empty ones', () => {
    expect(readPrefs(stored({ theme: { name: 'x', light: 'red', dark: ['#000000'] } })).theme).toEqual({
      name: 'x',
      light: {},
      dark: {},
    })
  })

  it('keeps a stored language outside the supported ones as it is', () => {
    expect(readPrefs(stored({ language: 'de' })).language).toBe('de')
  })
})
