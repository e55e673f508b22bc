// Named moments of a branch's change log. A snapshot copies no data: it keeps the
// highest sequence number of the log when it was taken.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'

export type SnapshotKind = 'auto' | 'manual' | 'pre_import' | 'pre_merge' | 'pre_migration'

export interface Snapshot {
  id: string
  branch_id: string
  label: string
  note: string | null
  kind: SnapshotKind
  last_seq: number
  created_at: string
  app_version: string | null
  [column: string]: SqlValue
}

export interface SnapshotOptions {
  label: string
  kind: SnapshotKind
  note?: string | null
  branchId?: string
  now?: string
  appVersion?: string | null
}

/** The label of the snapshot taken when a tree opens with changes since the last one. */
export const openedSnapshotLabel = 'Geopend'
/** The label of the timer's snapshot. */
export const automaticSnapshotLabel = 'Automatisch'
/** How often the timer asks whether the main line is due an automatic snapshot. */
export const autoSnapshotCheckMs = 60_000
/** How old the main line's newest snapshot must be before the timer takes another. */
export const autoSnapshotMinutes = 15

export async function createSnapshot(db: TreeDb, options: SnapshotOptions): Promise<Snapshot | null> {
  const id = uuidV7()
  // The highest seq is read inside the batch, so a command committed meanwhile falls wholly before or after.
  await db.executeBatch([
    {
      sql:
        'INSERT INTO snapshots (id, branch_id, label, note, kind, last_seq, created_at, app_version) ' +
        'VALUES (?, ?, ?, ?, ?, (SELECT COALESCE(MAX(seq), 0) FROM changes), ?, ?)',
      params: [
        id,
        options.branchId ?? 'main',
        options.label,
        options.note ?? null,
        options.kind,
        options.now ?? new Date().toISOString(),
        options.appVersion ?? null,
      ],
    },
  ])
  return getSnapshot(db, id)
}

export async function getSnapshot(db: Pick<TreeDb, 'query'>, id: string): Promise<Snapshot | null> {
  const rows = await db.query<Snapshot>('SELECT * FROM snapshots WHERE id = ?', [id])
  return rows[0] ?? null
}

export function listSnapshots(db: Pick<TreeDb, 'query'>, branchId = 'main'): Promise<Snapshot[]> {
  return db.query<Snapshot>('SELECT * FROM snapshots WHERE branch_id = ? ORDER BY created_at DESC, last_seq DESC', [branchId])
}

/**
 * Whether the log has grown since the branch's newest snapshot and that snapshot is
 * at least `minutes` old; true when the branch has none yet, false for an empty log.
 */
export async function isAutoSnapshotDue(db: Pick<TreeDb, 'query'>, minutes: number, now = new Date().toISOString(), branchId = 'main'): Promise<boolean> {
  const [{ last }] = await db.query<{ last: number }>('SELECT COALESCE(MAX(seq), 0) AS last FROM changes')
  if (last === 0) return false
  const newest = await db.query<Snapshot>(
    'SELECT * FROM snapshots WHERE branch_id = ? ORDER BY last_seq DESC, created_at DESC LIMIT 1',
    [branchId],
  )
  const snapshot = newest[0]
  if (!snapshot) return true
  if (snapshot.last_seq >= last) return false
  return Date.parse(now) - Date.parse(snapshot.created_at) >= minutes * 60_000
}

/**
 * Takes an `auto` snapshot on the main line when the due test says so; both the
 * opening of a tree and the timer go through here. Gives the snapshot, or null.
 */
export async function takeAutoSnapshotIfDue(
  db: TreeDb,
  options: { minutes: number; label: string; appVersion: string | null; now?: string },
): Promise<Snapshot | null> {
  if (!(await isAutoSnapshotDue(db, options.minutes, options.now))) return null
  return createSnapshot(db, { label: options.label, kind: 'auto', appVersion: options.appVersion, now: options.now })
}
