import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { compareAppVersions } from '../appVersions'
import { releaseNotesData } from '../releaseNotesData'
import { releaseNotesKey } from '../updateStorage'
import { notesForLocale, useReleaseNotesStore } from './releaseNotes'

let storage: Map<string, string>
beforeEach(() => {
  storage = new Map()
  vi.stubGlobal('localStorage', {
    getItem: (key: string) => storage.get(key) ?? null,
    setItem: (key: string, value: string) => storage.set(key, value),
  })
  setActivePinia(createPinia())
})

const seen = () => JSON.parse(storage.get(releaseNotesKey) ?? 'null')?.lastSeenVersion

describe('the release notes', () => {
  it.each([
    ['nothing stored', undefined, []],
    ['not JSON', '{oops', []],
    ['0.4.0', JSON.stringify({ lastSeenVersion: '0.4.0' }), ['0.4.1']],
    ['0.3.0', JSON.stringify({ lastSeenVersion: '0.3.0' }), ['0.4.1', '0.4.0']],
    ['the current version', JSON.stringify({ lastSeenVersion: '0.19.0' }), []],
    ['a newer version', JSON.stringify({ lastSeenVersion: '0.25.0' }), []],
  ])('after %s show the versions in between', (_, stored, versions) => {
    if (stored !== undefined) storage.set(releaseNotesKey, stored)
    const notes = useReleaseNotesStore()
    notes.init()
    expect(notes.shown.map((entry) => entry.version)).toEqual(versions)
    expect(notes.pending).toBe(versions.length > 0)
    // Seen is written now only when nothing is to be shown; otherwise when the dialog closes.
    expect(seen()).toBe(versions.length > 0 ? JSON.parse(stored!).lastSeenVersion : '0.19.0')
    notes.present()
    expect(notes.open).toBe(versions.length > 0)
    notes.close()
    expect(seen()).toBe('0.19.0')
  })

  it("lists every version in What's new, whatever was seen", () => {
    storage.set(releaseNotesKey, JSON.stringify({ lastSeenVersion: '0.19.0' }))
    const notes = useReleaseNotesStore()
    notes.showAll()
    expect(notes.shown.map((entry) => entry.version)).toEqual(['0.4.1', '0.4.0', '0.3.0'])
    expect(notes.open).toBe(true)
  })

  it('compares three numbers only', () => {
    expect(['v0.4.1', '0.4.1-rc.1', '0.4.1+7'].map((text) => compareAppVersions(text, '0.4.1'))).toEqual([0, 0, 0])
    expect(compareAppVersions('0.4', '0.4.0')).toBe(0)
    expect(compareAppVersions('0.10.0', '0.9.9')).toBe(1)
    expect(compareAppVersions('0.4.0', '0.4.1')).toBe(-1)
  })

  it.each([
    ['nl', 'Zoeken in Open Archieven vanaf de persoonskaart'],
    ['NL-be', 'Zoeken in Open Archieven vanaf de persoonskaart'],
    ['en', 'Search the Open Archives from the person card'],
    ['fy', 'Search the Open Archives from the person card'],
  ])('shows the notes of %s', (locale, first) => {
    expect(notesForLocale(releaseNotesData[0], locale).new[0].text).toBe(first)
  })

  it('carries the second new item of 0.3.0', () => {
    expect(notesForLocale(releaseNotesData[2], 'en').new[1].text).toBe('Add a new relative straight from the family tree')
  })
})
