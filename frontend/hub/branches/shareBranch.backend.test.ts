import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { createBranch, discardBranch } from '@/versions/branches'
import { switchBranch } from '@/versions/branchSwitch'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { linkToHub, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { acknowledgeRefused, countRefused, shareBranch } from './shareBranch'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let active = 'main'
const bus = () => new CommandBus(tree.db, createTreeEvents(), { branchId: () => active })

const addPerson: Command<{ id: string }, void> = {
  type: 'person.create',
  label: () => 'Persoon toegevoegd',
  run: ({ id }, tx) => tx.insert('persons', { id, sex: 'U' }),
}

/** A linked tree whose main line reached the hub up to hub sequence 7, and a branch made on it. */
async function linkedBranch(): Promise<string> {
  active = 'main'
  await bus().executeNow(addPerson, { id: 'p1' })
  await bus().executeNow(addPerson, { id: 'p2' })
  await linkToHub(tree.db)
  await tree.db.executeBatch([{ sql: "UPDATE changes SET sync_state = 'synced', hub_seq = seq + 5" }])
  const branch = await createBranch(tree.db, 'Hypothese')
  active = branch.id
  return branch.id
}

const changes = (branchId: string) =>
  tree.db.query('SELECT table_name, row_id, undone, sync_state, author_id, base_hub_seq FROM changes WHERE branch_id = ? ORDER BY seq', [branchId])

describe('sharing a branch', () => {
  it('queues the branch’s travelling rows, undone ones too, and notes where it forked on the hub', async () => {
    const id = await linkedBranch()
    await bus().executeNow(addPerson, { id: 'b1' })
    await bus().executeNow(addPerson, { id: 'b2' })
    await bus().undo()
    await tree.db.executeBatch([
      {
        sql: `INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, after_json)
              VALUES (?, 'ai', 'ai.run', 'AI', '2026-12-17T10:00:00Z', 'ai_runs', 'r1', 'insert', '{}')`,
        params: [id],
      },
    ])

    const shared = await shareBranch(tree.db, id)

    expect(shared).toMatchObject({ shared: true, hubBranchId: id, forkedAtHubSeq: 7, lastPulledHubSeq: 0, authorId: 'account-1' })
    expect(await changes(id)).toEqual([
      { table_name: 'persons', row_id: 'b1', undone: 0, sync_state: 'pending', author_id: 'account-1', base_hub_seq: null },
      { table_name: 'persons', row_id: 'b2', undone: 1, sync_state: 'pending', author_id: 'account-1', base_hub_seq: null },
      { table_name: 'ai_runs', row_id: 'r1', undone: 0, sync_state: 'local', author_id: null, base_hub_seq: null },
    ])
  })

  it('forks at hub sequence 0 when no main-line row had reached the hub', async () => {
    await linkToHub(tree.db)
    const branch = await createBranch(tree.db, 'Vroeg')
    expect((await shareBranch(tree.db, branch.id)).forkedAtHubSeq).toBe(0)
  })

  it.each([
    ['is_main', async () => 'main'],
    ['unknown', async () => 'no-such-branch'],
    ['not_linked', async () => (await createBranch(tree.db, 'Los')).id],
    [
      'not_open',
      async () => {
        const id = await linkedBranch()
        await discardBranch(tree.db, id)
        return id
      },
    ],
    [
      'already_shared',
      async () => {
        const id = await linkedBranch()
        await shareBranch(tree.db, id)
        return id
      },
    ],
    [
      'no_rights',
      async () => {
        const id = await linkedBranch()
        await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('hub_role', 'viewer')" }])
        return id
      },
    ],
    [
      'shared_import',
      async () => {
        const id = await linkedBranch()
        await tree.db.executeBatch([
          {
            sql: `INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op)
                  VALUES (?, 'imp', 'gedcom.import', 'Import', '2026-12-17T10:00:00Z', '*', '*', 'bulk')`,
            params: [id],
          },
        ])
        return id
      },
    ],
    [
      'unsynced',
      async () => {
        const id = await linkedBranch()
        await tree.db.executeBatch([{ sql: "UPDATE changes SET sync_state = 'conflict' WHERE row_id = 'p1'" }])
        return id
      },
    ],
  ])('refuses with %s', async (code, branchOf) => {
    const id = await branchOf()
    await expect(shareBranch(tree.db, id)).rejects.toMatchObject({ name: 'BranchError', code })
  })

  it('counts the refused commands of a branch until they are acknowledged', async () => {
    const id = await linkedBranch()
    await shareBranch(tree.db, id)
    for (const person of ['b1', 'b2', 'b3']) await bus().executeNow(addPerson, { id: person })
    await tree.db.executeBatch([
      { sql: "UPDATE changes SET sync_state = 'conflict', undone = 1 WHERE row_id = 'b1'" },
      { sql: "UPDATE changes SET sync_state = 'rejected_rights', undone = 1 WHERE row_id = 'b2'" },
    ])
    active = 'main'
    await switchBranch(tree.db, 'main')
    expect([await countRefused(tree.db, id), await countRefused(tree.db, 'main')]).toEqual([2, 0])
    await acknowledgeRefused(tree.db, id)
    expect(await countRefused(tree.db, id)).toBe(0)
    expect((await changes(id)).map((row) => row.sync_state)).toEqual(['obsolete', 'obsolete', 'pending'])
  })
})
