// Reading and writing the key-value tables `settings` (JSON values) and `meta`
// (plain text). Settings written here bypass the command bus: no change row, no undo.
import type { MetaKey, SettingForms, SettingKey } from './schema/keys'
import type { TreeDb } from './TreeDb'
import { writeDirectly } from './directWrites'

/** The parsed setting, or null when there is no row or its value is not JSON. */
export async function getSetting<K extends SettingKey>(db: Pick<TreeDb, 'query'>, key: K): Promise<SettingForms[K] | null> {
  const rows = await db.query('SELECT value FROM settings WHERE key = ?', [key])
  const value = rows[0]?.value
  if (typeof value !== 'string') return null
  try {
    return JSON.parse(value) as SettingForms[K]
  } catch {
    return null
  }
}

export async function setSetting<K extends SettingKey>(
  db: Pick<TreeDb, 'executeBatch'>,
  key: K,
  value: SettingForms[K],
): Promise<void> {
  await writeDirectly(db, 'settings', [
    {
      sql: 'INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value',
      params: [key, JSON.stringify(value)],
    },
  ])
}

/** The `meta` value as text, or null when the key is absent. */
export async function readMeta(db: Pick<TreeDb, 'query'>, key: MetaKey): Promise<string | null> {
  const rows = await db.query('SELECT value FROM meta WHERE key = ?', [key])
  const value = rows[0]?.value
  return value === undefined || value === null ? null : String(value)
}
