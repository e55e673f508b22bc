// What is installed of the map files, and the downloads, removals and imports that change it.
// Progress is polled from the back end while a download started here runs.
import { defineStore } from 'pinia'
import { computed, ref, watch } from 'vue'
import { i18n } from '@/i18n'
import { invoke } from '@/shell/platform/channel'
import { chooseOpenPath } from '@/shell/platform/fileDialogs'
import { forgetMapFile, listMapFiles, type MapPack } from '../files/mapFileReader'
import { isCataloguePack, mapDownloadBase, type MapPackEntry } from '../files/packCatalogue'

export interface DownloadProgress {
  done: number
  total: number
}

interface DownloadReport extends DownloadProgress {
  id: string
}

export const onlineKey = 'verdalin.map.online'
export const progressPollMs = 500
/** The key of `errors` that holds the last import failure. */
export const importErrorKey = 'import'
/** The back end's answer for a download that `map_download_cancel` stopped: no failure to show. */
const stoppedText = 'cancelled'

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error))

function readOnline(): boolean {
  try {
    return localStorage.getItem(onlineKey) !== 'off'
  } catch {
    return true
  }
}

export const useMapFilesStore = defineStore('mapFiles', () => {
  const earth = ref(false)
  const installed = ref<MapPack[]>([])
  const loaded = ref(false)
  const progress = ref(new Map<string, DownloadProgress>())
  const errors = ref(new Map<string, string>())
  const online = ref(readOnline())
  const custom = computed(() => installed.value.filter((pack) => !isCataloguePack(pack.id)))
  let poll: ReturnType<typeof setInterval> | null = null

  watch(online, (on) => {
    try {
      localStorage.setItem(onlineKey, on ? 'on' : 'off')
    } catch {
      // the switch still holds for this session
    }
  })

  async function refresh(): Promise<void> {
    try {
      const files = await listMapFiles()
      earth.value = files.earth
      installed.value = files.packs
    } catch {
      earth.value = false
      installed.value = []
    }
    loaded.value = true
  }

  const installedPack = (id: string) => installed.value.find((pack) => pack.id === id)

  function isInstalled(id: string): boolean {
    return installedPack(id) !== undefined
  }

  function isOutdated(entry: MapPackEntry): boolean {
    const pack = installedPack(entry.id)
    return pack !== undefined && pack.bytes !== entry.bytes
  }

  async function pollProgress(): Promise<void> {
    if (progress.value.size === 0) {
      clearInterval(poll!)
      poll = null
      return
    }
    let reports: DownloadReport[]
    try {
      reports = await invoke<DownloadReport[]>('map_downloads')
    } catch {
      return
    }
    for (const { id, done, total } of reports) {
      const previous = progress.value.get(id)
      if (previous) progress.value.set(id, { done, total: total || previous.total })
    }
  }

  async function download(entry: MapPackEntry): Promise<void> {
    if (progress.value.has(entry.id)) return
    errors.value.delete(entry.id)
    progress.value.set(entry.id, { done: 0, total: entry.bytes })
    poll ??= setInterval(() => void pollProgress(), progressPollMs)
    try {
      await invoke('map_download', { id: entry.id, url: mapDownloadBase + entry.file, sha256: entry.sha256 })
    } catch (error) {
      const text = errorText(error)
      if (text !== stoppedText) errors.value.set(entry.id, text)
    }
    progress.value.delete(entry.id)
    forgetMapFile(entry.id)
    await refresh()
  }

  async function cancel(id: string): Promise<void> {
    await invoke('map_download_cancel', { id })
  }

  async function remove(id: string): Promise<void> {
    errors.value.delete(id)
    try {
      await invoke('map_delete', { id })
    } catch (error) {
      errors.value.set(id, errorText(error))
    }
    forgetMapFile(id)
    await refresh()
  }

  async function importFile(): Promise<string | null> {
    const path = await chooseOpenPath(i18n.global.t('mapFiles.choose'), { directory: false, filters: [{ name: 'PMTiles', extensions: ['pmtiles'] }] })
    if (path === null) return null
    errors.value.delete(importErrorKey)
    try {
      const id = await invoke<string>('map_import', { path })
      forgetMapFile(id)
      await refresh()
      return id
    } catch (error) {
      errors.value.set(importErrorKey, errorText(error))
      return null
    }
  }

  function reportBroken(id: string, error: unknown): void {
    errors.value.set(id, errorText(error))
  }

  return { earth, installed, loaded, progress, errors, online, custom, refresh, isInstalled, isOutdated, download, cancel, remove, importFile, reportBroken }
})
