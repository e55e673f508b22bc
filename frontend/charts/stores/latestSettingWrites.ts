// Settings written in quick succession (a slider dragged step by step) must end on the
// last value: each key is written one write at a time, and a write asked for while one
// is under way waits and carries only the newest value.
import { setSetting } from '@/tree/keyValues'
import type { SettingForms, SettingKey } from '@/tree/schema/keys'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'executeBatch'>

interface KeyWrites {
  running: Promise<void>
  next: { db: Db; value: unknown } | null
}

export function latestSettingWrites() {
  const keys = new Map<SettingKey, KeyWrites>()

  async function drain(key: SettingKey, writes: KeyWrites): Promise<void> {
    while (writes.next) {
      const { db, value } = writes.next
      writes.next = null
      await setSetting(db, key, value as SettingForms[typeof key])
    }
    keys.delete(key)
  }

  /** Resolves once the value, or a newer one of the same key, is stored. */
  function write<K extends SettingKey>(db: Db, key: K, value: SettingForms[K]): Promise<void> {
    const current = keys.get(key)
    if (current) {
      current.next = { db, value }
      return current.running
    }
    const writes: KeyWrites = { running: Promise.resolve(), next: { db, value } }
    keys.set(key, writes)
    writes.running = drain(key, writes)
    return writes.running
  }

  return { write }
}
