// Whether a linked tree downloads the hub's media files by itself or only when asked.
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import { upsertStatement } from '@/tree/statements'
import { writeDirectly } from '@/tree/directWrites'

export type MediaMode = 'auto' | 'request'

export async function readMediaMode(db: Pick<TreeDb, 'query'>): Promise<MediaMode> {
  return (await readMeta(db, 'media_download')) === 'request' ? 'request' : 'auto'
}

export async function writeMediaMode(db: Pick<TreeDb, 'executeBatch'>, mode: MediaMode): Promise<void> {
  await writeDirectly(db, 'settings', [upsertStatement('meta', { key: 'media_download', value: mode })])
}
