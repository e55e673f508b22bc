import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useSyncStore } from './sync'

const { home } = useBackend()

let trees: ReturnType<typeof useTreeStore>
let sync: ReturnType<typeof useSyncStore>
beforeEach(async () => {
  setActivePinia(createPinia())
  trees = useTreeStore()
  sync = useSyncStore()
})
afterEach(() => trees.close())

/** An open tree with one command taken back as a conflict: Jan renamed to Johan. */
async function treeWithConflict(): Promise<void> {
  expect(await trees.create(scratchFolder(home), 'Botsing')).toBe(true)
  await insertRows(trees.liveDb!, [['persons', [{ id: 'p1' }]], ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan' }]]])
  await trees.liveDb!.executeBatch([
    {
      sql:
        'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, undone, sync_state) ' +
        "VALUES ('main', 'c1', 'name.update', 'Naam gewijzigd', '2026-12-18T10:00:00.000Z', 'names', 'n1', 'update', ?, ?, 1, 'conflict')",
      params: [JSON.stringify({ id: 'n1', given: 'Jan' }), JSON.stringify({ id: 'n1', given: 'Johan' })],
    },
  ])
}

const states = () => trees.liveDb!.query("SELECT sync_state FROM changes WHERE command_id = 'c1'")

describe('the review actions of the sync store', () => {
  it('have nothing to export or discard without a tree', async () => {
    expect(await sync.exportRights()).toBeNull()
    expect(await sync.discardRights('Voor weggooien')).toBe(0)
    expect(await sync.resolve('c1', {})).toBe(false)
  })

  it('leave a conflict in review while the tree may not be written, and resolve it once it may', async () => {
    await treeWithConflict()
    trees.writeBlock = 'Alleen lezen'
    expect(await sync.resolve('c1', {})).toBe(false)
    expect(await states()).toEqual([{ sync_state: 'conflict' }])

    trees.writeBlock = null
    const applied = vi.fn()
    trees.events.on('sync.applied', applied)
    expect(await sync.resolve('c1', {})).toBe(true)
    expect(await states()).toEqual([{ sync_state: 'obsolete' }])
    expect(await trees.liveDb!.query("SELECT given FROM names WHERE id = 'n1'")).toEqual([{ given: 'Johan' }])
    expect(applied).toHaveBeenCalledWith({ commands: 0 })
  })
})
