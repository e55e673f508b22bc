// How one change row moves the cached tree: forward as the change made it, backward
// as its undo does, or as a pulled row, whose insert may meet a row already there.
import { changeImage, type ChangeRow } from '@/tree/replay'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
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

const sameVariant = (a: Row, b: Row) => a.kind === b.kind && a.canonical === b.canonical && a.variant === b.variant

/**
 * Whether the name variant already stands in the merged tree as another row: the
 * tree keeps each variant once, so inserting it again would fail.
 */
export async function variantTaken(db: Pick<TreeDb, 'query'>, cache: RowCache, variant: Row): Promise<boolean> {
  const isOther = (row: Row | null) => row !== null && row.id !== variant.id && sameVariant(row, variant)
  if (cache.known('name_variants').some(isOther)) return true
  const stored = await db.query('SELECT id FROM name_variants WHERE kind = ? AND canonical = ? AND variant = ? AND id <> ?', [
    variant.kind ?? null,
    variant.canonical ?? null,
    variant.variant ?? null,
    variant.id ?? null,
  ])
  for (const { id } of stored) if (isOther(await cache.get('name_variants', String(id)))) return true
  return false
}
