// Whether a linked tree downloads the hub's media files by itself or only when asked.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export type MediaMode = 'auto' | 'request'

const modeKey = 'media_download'

export async function readMediaMode(db: Pick<TreeDb, 'query'>): Promise<MediaMode> {
  const [row] = await db.query<{ value: SqlValue }>('SELECT value FROM meta WHERE key = ?', [modeKey])
  return row?.value === 'request' ? 'request' : 'auto'
}

export async function writeMediaMode(db: Pick<TreeDb, 'executeBatch'>, mode: MediaMode): Promise<void> {
  await db.executeBatch([
    {
      sql: 'INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value',
      params: [modeKey, mode],
    },
  ])
}
