import { describe, expect, it, vi } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useSyncStores } from '../testing/syncStores'

const { home } = useBackend()

const stores = useSyncStores()

/** An open tree with one command taken back as a conflict: Jan renamed to Johan. */
async function treeWithConflict(): Promise<void> {
  expect(await stores.trees.create(scratchFolder(home), 'Botsing')).toBe(true)
  await insertRows(stores.trees.liveDb!, [['persons', [{ id: 'p1' }]], ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan' }]]])
  await stores.trees.liveDb!.executeBatch([
    {
      sql:
        'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, undone, sync_state) ' +
        "VALUES ('main', 'c1', 'name.update', 'Naam gewijzigd', '2026-12-18T10:00:00.000Z', 'names', 'n1', 'update', ?, ?, 1, 'conflict')",
      params: [JSON.stringify({ id: 'n1', given: 'Jan' }), JSON.stringify({ id: 'n1', given: 'Johan' })],
    },
  ])
}

const states = () => stores.trees.liveDb!.query("SELECT sync_state FROM changes WHERE command_id = 'c1'")

describe('the review actions of the sync store', () => {
  it('have nothing to export or discard without a tree', async () => {
    expect(await stores.sync.exportRights()).toBeNull()
    expect(await stores.sync.discardRights('Voor weggooien')).toBe(0)
    expect(await stores.sync.resolve('c1', {})).toBe(false)
  })

  it('leave a conflict in review while the tree may not be written, and resolve it once it may', async () => {
    await treeWithConflict()
    stores.trees.writeBlock = 'Alleen lezen'
    expect(await stores.sync.resolve('c1', {})).toBe(false)
    expect(await states()).toEqual([{ sync_state: 'conflict' }])

    stores.trees.writeBlock = null
    const applied = vi.fn()
    stores.trees.events.on('sync.applied', applied)
    expect(await stores.sync.resolve('c1', {})).toBe(true)
    expect(await states()).toEqual([{ sync_state: 'obsolete' }])
    expect(await stores.trees.liveDb!.query("SELECT given FROM names WHERE id = 'n1'")).toEqual([{ given: 'Johan' }])
    expect(applied).toHaveBeenCalledWith({ commands: 0 })
  })
})
