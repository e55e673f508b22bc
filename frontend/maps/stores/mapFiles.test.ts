// @vitest-environment jsdom
// The map files store against a back end answered here: what counts as installed, outdated
// or the user's own, how a download's progress, stop and failure show, removals, imports and
// the online switch.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { CommandError, setTransport, type Json } from '@/shell/platform/channel'
import { mapDownloadBase, mapPackCatalogue } from '../files/packCatalogue'
import { onlineKey, progressPollMs, useMapFilesStore } from './mapFiles'

const nl = mapPackCatalogue.find((entry) => entry.id === 'nl')!

let packs: { id: string; bytes: number }[]
let calls: { command: string; args: Record<string, unknown> }[]
let answers: Record<string, (args: Record<string, unknown>) => Json | Promise<Json>>

beforeEach(() => {
  setActivePinia(createPinia())
  vi.useFakeTimers()
  packs = []
  calls = []
  answers = {
    map_files: () => ({ earth: true, packs }),
    map_downloads: () => [],
    map_delete: () => null,
  }
  setTransport({
    assetUrl: (path) => path,
    call: async (command, args) => {
      calls.push({ command, args })
      const answer = answers[command]
      if (!answer) throw new CommandError(command, `unanswered: ${command}`)
      return answer(args)
    },
  })
})

afterEach(() => {
  vi.useRealTimers()
  setTransport(null)
  localStorage.clear()
})

/** A `map_download` that ends when the test says so. */
function heldDownload() {
  let end: (outcome: Error | null) => void = () => {}
  answers.map_download = () => new Promise<Json>((resolve, reject) => (end = (outcome) => (outcome ? reject(outcome) : resolve(null))))
  return (outcome: Error | null) => end(outcome)
}

describe('what is installed', () => {
  it.each([
    { bytes: nl.bytes - 1, outdated: true },
    { bytes: nl.bytes, outdated: false },
    { bytes: nl.bytes + 1, outdated: true },
  ])('an installed copy of $bytes bytes is outdated: $outdated', async ({ bytes, outdated }) => {
    packs = [{ id: 'nl', bytes }]
    const store = useMapFilesStore()
    await store.refresh()
    expect([store.isInstalled('nl'), store.isOutdated(nl)]).toEqual([true, outdated])
  })

  it('counts only packs outside the catalogue as own files, and a missing pack as neither installed nor outdated', async () => {
    packs = [{ id: 'custom-oude-kaart', bytes: 10 }, { id: 'de', bytes: 5 }]
    const store = useMapFilesStore()
    await store.refresh()
    expect(store.custom).toEqual([{ id: 'custom-oude-kaart', bytes: 10 }])
    expect([store.isInstalled('nl'), store.isOutdated(nl)]).toEqual([false, false])
  })

  it('shows nothing installed and no world map when the list cannot be read', async () => {
    packs = [{ id: 'nl', bytes: nl.bytes }]
    const store = useMapFilesStore()
    await store.refresh()
    answers.map_files = () => Promise.reject(new CommandError('map_files', 'Permission denied (os error 13)'))
    await store.refresh()
    expect([store.loaded, store.earth, store.installed]).toEqual([true, false, []])
  })
})

describe('a download', () => {
  it('asks for the catalogue file with its digest, polls progress while it runs and installs it', async () => {
    const end = heldDownload()
    let report: Json = []
    answers.map_downloads = () => report
    const store = useMapFilesStore()
    const done = store.download(nl)
    void store.download(nl) // a second start of the same pack is ignored
    expect(store.progress.get('nl')).toEqual({ done: 0, total: nl.bytes })
    report = [{ id: 'nl', done: 1_048_576, total: 0 }, { id: 'other', done: 5, total: 9 }]
    await vi.advanceTimersByTimeAsync(progressPollMs)
    // No length announced: the catalogue's size stays the total.
    expect([...store.progress]).toEqual([['nl', { done: 1_048_576, total: nl.bytes }]])
    packs = [{ id: 'nl', bytes: nl.bytes }]
    end(null)
    await done
    expect(calls.filter((c) => c.command === 'map_download').map((c) => c.args)).toEqual([
      { id: 'nl', url: `${mapDownloadBase}${nl.file}`, sha256: nl.sha256 },
    ])
    expect([store.progress.size, store.isInstalled('nl'), store.errors.size]).toEqual([0, true, 0])
    await vi.advanceTimersByTimeAsync(progressPollMs * 3)
    expect(calls.filter((c) => c.command === 'map_downloads')).toHaveLength(1)
  })

  it('shows a failure under the pack, nothing for a stop, and clears the old failure on a new try', async () => {
    const store = useMapFilesStore()
    let end = heldDownload()
    let running = store.download(nl)
    end(new CommandError('map_download', 'map: the download is damaged (checksum differs)'))
    await running
    expect(store.errors.get('nl')).toBe('map: the download is damaged (checksum differs)')

    end = heldDownload()
    running = store.download(nl)
    expect(store.errors.has('nl')).toBe(false)
    answers.map_download_cancel = () => null
    await store.cancel('nl')
    end(new CommandError('map_download', 'cancelled'))
    await running
    expect([store.errors.size, store.progress.size]).toEqual([0, 0])
    expect(calls.find((c) => c.command === 'map_download_cancel')?.args).toEqual({ id: 'nl' })
  })
})

describe('removal and import', () => {
  it('removes a pack, and shows why when it cannot', async () => {
    packs = [{ id: 'nl', bytes: nl.bytes }]
    const store = useMapFilesStore()
    await store.refresh()
    answers.map_delete = () => Promise.reject(new CommandError('map_delete', 'Permission denied (os error 13)'))
    await store.remove('nl')
    expect(store.errors.get('nl')).toBe('Permission denied (os error 13)')
    answers.map_delete = () => ((packs = []), null)
    await store.remove('nl')
    expect([store.errors.size, store.isInstalled('nl')]).toEqual([0, false])
  })

  it('imports the chosen PMTiles file, changes nothing when the dialog is cancelled and keeps the last failure', async () => {
    const store = useMapFilesStore()
    let chosen: string | null = '/home/a/oude kaart.pmtiles'
    answers['plugin:dialog|open'] = () => chosen
    answers.map_import = () => Promise.reject(new CommandError('map_import', 'map: not a PMTiles file'))
    expect(await store.importFile()).toBeNull()
    expect(store.errors.get('import')).toBe('map: not a PMTiles file')

    chosen = null
    expect(await store.importFile()).toBeNull()
    expect(store.errors.get('import')).toBe('map: not a PMTiles file')

    chosen = '/home/a/oude kaart.pmtiles'
    answers.map_import = () => ((packs = [{ id: 'custom-oude-kaart', bytes: 3 }]), 'custom-oude-kaart')
    expect(await store.importFile()).toBe('custom-oude-kaart')
    expect([store.errors.has('import'), store.custom.map((p) => p.id)]).toEqual([false, ['custom-oude-kaart']])
    expect(calls.find((c) => c.command === 'plugin:dialog|open')?.args).toMatchObject({
      multiple: false,
      filters: [{ name: 'PMTiles', extensions: ['pmtiles'] }],
    })
  })
})

describe('the online switch', () => {
  it.each([
    { stored: null, online: true },
    { stored: 'on', online: true },
    { stored: 'yes', online: true },
    { stored: 'off', online: false },
  ])('reads $stored as $online', ({ stored, online }) => {
    if (stored !== null) localStorage.setItem(onlineKey, stored)
    expect(useMapFilesStore().online).toBe(online)
  })

  it('writes each change back as on or off', async () => {
    const store = useMapFilesStore()
    store.online = false
    await vi.advanceTimersByTimeAsync(0)
    expect(localStorage.getItem(onlineKey)).toBe('off')
    store.online = true
    await vi.advanceTimersByTimeAsync(0)
    expect(localStorage.getItem(onlineKey)).toBe('on')
  })
})
