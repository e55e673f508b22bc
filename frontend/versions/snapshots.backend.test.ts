import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { createSnapshot, getSnapshot, isAutoSnapshotDue, listSnapshots } from './snapshots'
import { useEngineTreePerTest } from './testing/engineTrees'
import { changeRow } from '@/tree/testing/backendTrees'

const { home } = useBackend()

const tree = useEngineTreePerTest(home)

const addChange = (branch = 'main') => tree.db.executeBatch([changeRow({ table: 'persons', rowId: 'p1', op: 'insert', after: { id: 'p1' }, branch })])
const minutesAfter = (iso: string, minutes: number) => new Date(Date.parse(iso) + minutes * 60_000).toISOString()

describe('taking a snapshot', () => {
  it('records the highest seq of the whole log, undone rows and other branches included, or 0', async () => {
    const empty = await createSnapshot(tree.db, { label: 'Leeg', kind: 'manual' })
    expect(empty).toMatchObject({ label: 'Leeg', kind: 'manual', last_seq: 0, branch_id: 'main', note: null, app_version: null })
    await addChange()
    await addChange('b1')
    await tree.db.executeBatch([{ sql: 'UPDATE changes SET undone = 1' }])
    const taken = await createSnapshot(tree.db, { label: 'Na', kind: 'auto', note: 'n', appVersion: '0.19.0', now: '2026-12-16T05:00:00.000Z' })
    expect(taken).toMatchObject({ last_seq: 2, note: 'n', app_version: '0.19.0', created_at: '2026-12-16T05:00:00.000Z' })
    expect(await getSnapshot(tree.db, taken!.id)).toEqual(taken)
    expect(await getSnapshot(tree.db, 'unknown')).toBeNull()
  })

  it('lists a branch newest first', async () => {
    await createSnapshot(tree.db, { label: 'Eerst', kind: 'manual', now: '2026-12-16T05:00:00.000Z' })
    await createSnapshot(tree.db, { label: 'Later', kind: 'manual', now: '2026-12-16T06:00:00.000Z' })
    await createSnapshot(tree.db, { label: 'Tak', kind: 'manual', branchId: 'b1' })
    expect((await listSnapshots(tree.db)).map((s) => s.label)).toEqual(['Later', 'Eerst'])
    expect((await listSnapshots(tree.db, 'b1')).map((s) => s.label)).toEqual(['Tak'])
  })
})

describe('whether an automatic snapshot is due', () => {
  const taken = '2026-12-16T05:00:00.000Z'

  it('is never due for an empty log, and due for a log without a snapshot', async () => {
    expect(await isAutoSnapshotDue(tree.db, 0)).toBe(false)
    await addChange()
    expect(await isAutoSnapshotDue(tree.db, 0)).toBe(true)
  })

  it('is due from the interval on once the log has grown, also by work on another branch', async () => {
    await addChange()
    await createSnapshot(tree.db, { label: 'Automatisch', kind: 'auto', now: taken })
    expect(await isAutoSnapshotDue(tree.db, 15, minutesAfter(taken, 60))).toBe(false)
    await addChange('b1')
    expect(await isAutoSnapshotDue(tree.db, 15, minutesAfter(taken, 14.9))).toBe(false)
    expect(await isAutoSnapshotDue(tree.db, 15, minutesAfter(taken, 15))).toBe(true)
    expect(await isAutoSnapshotDue(tree.db, 15, minutesAfter(taken, -1))).toBe(false)
  })
})
