// Local-storage keys: the current prefix, and the move of keys written under the former one.

export const storagePrefix = 'verdalin.'
export const formerStoragePrefix = 'quolvane.'

/** Moves every former key once; a value already under the new name wins. Storage failures end it quietly. */
export function migrateOldStorageKeys(storage: Storage = localStorage): void {
  try {
    const keys = Array.from({ length: storage.length }, (_, i) => storage.key(i)).filter(
      (key): key is string => key !== null && key.startsWith(formerStoragePrefix),
    )
    for (const key of keys) {
      const renamed = storagePrefix + key.slice(formerStoragePrefix.length)
      const value = storage.getItem(key)
      if (storage.getItem(renamed) === null && value !== null) storage.setItem(renamed, value)
      storage.removeItem(key)
    }
  } catch {
    // A broken storage leaves the keys where they are; the start goes on.
  }
}
