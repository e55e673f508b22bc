// What the update and release-notes stores keep in local storage. An unreadable storage
// reads as nothing stored; a write it refuses is skipped.

export const channelKey = 'verdalin.channel.v1'
export const snoozedKey = 'verdalin.update.snoozed.v1'
export const releaseNotesKey = 'verdalin.releasenotes.v1'

export type UpdateChannel = 'stable' | 'beta'

function readText(key: string): string | null {
  try {
    return localStorage.getItem(key)
  } catch {
    return null
  }
}

function writeText(key: string, value: string): void {
  try {
    localStorage.setItem(key, value)
  } catch {
    // full or switched off: the value lives for this run only
  }
}

/** Only the exact text "beta" is the beta channel. */
export const loadChannel = (): UpdateChannel => (readText(channelKey) === 'beta' ? 'beta' : 'stable')
export const storeChannel = (channel: UpdateChannel) => writeText(channelKey, channel)

export const loadSnoozedVersion = (): string | null => readText(snoozedKey)
export const storeSnoozedVersion = (version: string) => writeText(snoozedKey, version)

export function loadLastSeenVersion(): string | null {
  try {
    const stored: unknown = JSON.parse(readText(releaseNotesKey) ?? 'null')
    const seen = stored && typeof stored === 'object' ? (stored as { lastSeenVersion?: unknown }).lastSeenVersion : undefined
    return typeof seen === 'string' && seen !== '' ? seen : null
  } catch {
    return null
  }
}
export const storeLastSeenVersion = (version: string) => writeText(releaseNotesKey, JSON.stringify({ lastSeenVersion: version }))
