// The release-notes store: after an update it shows once what changed since the version
// used before; "What's new" shows every version's notes again.
import { defineStore } from 'pinia'
import { ref, shallowRef } from 'vue'
import { appVersion } from '@/shell/appVersion'
import { compareAppVersions } from '../appVersions'
import { releaseNotesData, type ReleaseNotesEntry } from '../releaseNotesData'
import type { NoteGroups } from '../releaseNotesText'
import { loadLastSeenVersion, storeLastSeenVersion } from '../updateStorage'

export function notesForLocale(entry: ReleaseNotesEntry, locale: string): NoteGroups {
  return (locale.toLowerCase().startsWith('nl') ? entry.nl : entry.en) ?? entry.notes
}

const newestFirst = (entries: ReleaseNotesEntry[]) =>
  [...entries].sort((a, b) => compareAppVersions(b.version, a.version))

export const useReleaseNotesStore = defineStore('releaseNotes', () => {
  const open = ref(false)
  const shown = shallowRef<ReleaseNotesEntry[]>([])
  const pending = ref(false)
  const currentVersion = appVersion
  const notNewer = () => releaseNotesData.filter((entry) => compareAppVersions(entry.version, currentVersion) <= 0)

  function init(): void {
    const seen = loadLastSeenVersion()
    if (seen === null) return storeLastSeenVersion(currentVersion)
    const since = newestFirst(notNewer().filter((entry) => compareAppVersions(entry.version, seen) > 0))
    if (since.length === 0) return storeLastSeenVersion(currentVersion)
    shown.value = since
    pending.value = true
  }

  function present(): void {
    if (!pending.value) return
    pending.value = false
    open.value = true
  }

  function showAll(): void {
    const entries = newestFirst(notNewer())
    shown.value = entries.length > 0 ? entries : releaseNotesData
    pending.value = false
    open.value = true
  }

  function close(): void {
    open.value = false
    pending.value = false
    storeLastSeenVersion(currentVersion)
  }

  return { open, shown, pending, currentVersion, init, present, showAll, close }
})
