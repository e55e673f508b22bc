// How one change row moves the cached tree: forward as the change made it, backward
// as its undo does, or as a pulled row, whose insert may meet a row already there.
import { changeImage, type ChangeRow } from '@/tree/replay'
import type { Row } from '@/tree/sql'
import type { RowCache } from './RowCache'

async function mergeInto(cache: RowCache, change: ChangeRow, image: Row | null): Promise<void> {
  const current = await cache.get(change.table_name, change.row_id)
  await cache.set(change.table_name, change.row_id, current && { ...current, ...image })
}

export async function applyForward(cache: RowCache, change: ChangeRow): Promise<void> {
  if (change.op === 'insert') await cache.set(change.table_name, change.row_id, changeImage(change.after_json))
  else if (change.op === 'delete') await cache.set(change.table_name, change.row_id, null)
  else if (change.op === 'update') await mergeInto(cache, change, changeImage(change.after_json))
}

export async function applyPulled(cache: RowCache, change: ChangeRow): Promise<void> {
  if (change.op !== 'insert') return applyForward(cache, change)
  const current = await cache.get(change.table_name, change.row_id)
  await cache.set(change.table_name, change.row_id, { ...current, ...changeImage(change.after_json) })
}

export async function applyBackward(cache: RowCache, change: ChangeRow): Promise<void> {
  if (change.op === 'insert') await cache.set(change.table_name, change.row_id, null)
  else if (change.op === 'delete') await cache.set(change.table_name, change.row_id, changeImage(change.before_json))
  else if (change.op === 'update') await mergeInto(cache, change, changeImage(change.before_json))
}
