import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { createSnapshot, getSnapshot, isAutoSnapshotDue, listSnapshots } from './snapshots'
import { engineTree } from './testing/engineTrees'
import { changeRow } from '@/tree/testing/backendTrees'

const { home } = useBackend()

let db: TreeDb
beforeEach(async () => {
  setActivePinia(createPinia())
  db = await engineTree(home)
})
afterEach(() => treeHost.close(db))

const addChange = (branch = 'main') => db.executeBatch([changeRow({ table: 'persons', rowId: 'p1', op: 'insert', after: { id: 'p1' }, branch })])
const minutesAfter = (iso: string, minutes: number) => new Date(Date.parse(iso) + minutes * 60_000).toISOString()

describe('taking a snapshot', () => {
  it('records the highest seq of the whole log, undone rows and other branches included, or 0', async () => {
    const empty = await createSnapshot(db, { label: 'Leeg', kind: 'manual' })
    expect(empty).toMatchObject({ label: 'Leeg', kind: 'manual', last_seq: 0, branch_id: 'main', note: null, app_version: null })
    await addChange()
    await addChange('b1')
    await db.executeBatch([{ sql: 'UPDATE changes SET undone = 1' }])
    const taken = await createSnapshot(db, { label: 'Na', kind: 'auto', note: 'n', appVersion: '0.19.0', now: '2026-12-16T05:00:00.000Z' })
    expect(taken).toMatchObject({ last_seq: 2, note: 'n', app_version: '0.19.0', created_at: '2026-12-16T05:00:00.000Z' })
    expect(await getSnapshot(db, taken!.id)).toEqual(taken)
    expect(await getSnapshot(db, 'unknown')).toBeNull()
  })

  it('lists a branch newest first', async () => {
    await createSnapshot(db, { label: 'Eerst', kind: 'manual', now: '2026-12-16T05:00:00.000Z' })
    await createSnapshot(db, { label: 'Later', kind: 'manual', now: '2026-12-16T06:00:00.000Z' })
    await createSnapshot(db, { label: 'Tak', kind: 'manual', branchId: 'b1' })
    expect((await listSnapshots(db)).map((s) => s.label)).toEqual(['Later', 'Eerst'])
    expect((await listSnapshots(db, 'b1')).map((s) => s.label)).toEqual(['Tak'])
  })
})

describe('whether an automatic snapshot is due', () => {
  const taken = '2026-12-16T05:00:00.000Z'

  it('is never due for an empty log, and due for a log without a snapshot', async () => {
    expect(await isAutoSnapshotDue(db, 0)).toBe(false)
    await addChange()
    expect(await isAutoSnapshotDue(db, 0)).toBe(true)
  })

  it('is due from the interval on once the log has grown, also by work on another branch', async () => {
    await addChange()
    await createSnapshot(db, { label: 'Automatisch', kind: 'auto', now: taken })
    expect(await isAutoSnapshotDue(db, 15, minutesAfter(taken, 60))).toBe(false)
    await addChange('b1')
    expect(await isAutoSnapshotDue(db, 15, minutesAfter(taken, 14.9))).toBe(false)
    expect(await isAutoSnapshotDue(db, 15, minutesAfter(taken, 15))).toBe(true)
    expect(await isAutoSnapshotDue(db, 15, minutesAfter(taken, -1))).toBe(false)
  })
})
