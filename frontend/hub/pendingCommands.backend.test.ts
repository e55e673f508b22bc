import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Statement } from '@/tree/sql'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { linkToHub, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { pendingCommands } from './pendingCommands'
import { pushResultStatements } from './pushResults'

const { home } = useBackend()

const tree = useEngineTreePerTest(home)

interface LoggedRow {
  command: string
  state: string
  table?: string
  rowId?: string
  branch?: string
  undone?: 0 | 1
  device?: string | null
}

/** One change row with its sync columns, as if a command had logged it; `seq` follows the order given. */
function logged({ command, state, table = 'persons', rowId = `${command}-row`, branch = 'main', undone = 0, device = 'device-1' }: LoggedRow): Statement {
  return {
    sql:
      'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, undone, device_id, author_id, base_hub_seq, sync_state) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
    params: [branch, command, `type.${command}`, `Label ${command}`, `ts-${command}`, table, rowId, 'insert', null, `{"id":"${rowId}"}`, undone, device, 'account-1', 40, state],
  }
}

const commandIds = (commands: { commandId: string }[]) => commands.map((command) => command.commandId)

describe('the commands that wait for the hub', () => {
  it('groups the waiting rows per command in the order of its first row, and leaves out what does not travel', async () => {
    await tree.db.executeBatch([
      logged({ command: 'a', state: 'pending', rowId: 'p1' }),
      logged({ command: 'a', state: 'pending', table: 'names', rowId: 'n1' }),
      logged({ command: 'local', state: 'local', table: 'meta', rowId: 'tree_name' }),
      logged({ command: 'refused', state: 'rejected_rights', device: null }),
      logged({ command: 'undone', state: 'pending', undone: 1 }),
      logged({ command: 'sent', state: 'synced' }),
      logged({ command: 'conflicting', state: 'conflict' }),
      logged({ command: 'obsolete', state: 'obsolete' }),
      logged({ command: 'on-branch', state: 'pending', branch: 'b1' }),
      logged({ command: 'newer', state: 'pending' }),
      logged({ command: 'a', state: 'pending', table: 'notes', rowId: 'no1' }),
      logged({ command: 'mixed', state: 'pending' }),
      logged({ command: 'mixed', state: 'local', table: 'meta', rowId: 'active_branch' }),
    ])
    const commands = await pendingCommands(tree.db)
    expect(commandIds(commands)).toEqual(['a', 'refused', 'newer', 'mixed'])
    expect(commands[0]).toEqual({
      commandId: 'a',
      type: 'type.a',
      label: 'Label a',
      ts: 'ts-a',
      deviceId: 'device-1',
      authorId: 'account-1',
      baseHubSeq: 40,
      rows: ['p1', 'n1', 'no1'].map((id, index) => ({
        table_name: ['persons', 'names', 'notes'][index],
        row_id: id,
        op: 'insert',
        before_json: null,
        after_json: `{"id":"${id}"}`,
      })),
    })
    expect(commands[1].deviceId).toBe('')
    expect(commands[3].rows.map((row) => row.table_name)).toEqual(['persons'])
    expect(commandIds(await pendingCommands(tree.db, 'b1'))).toEqual(['on-branch'])
  })

  it('holds what the command bus logged on a linked tree, without an undone command', async () => {
    await linkToHub(tree.db)
    const addPerson: Command<string, void> = {
      type: 'person.create',
      label: (id) => `Persoon toegevoegd: ${id}`,
      run(id, tx) {
        tx.insert('persons', { id, sex: 'U' })
        tx.insert('names', { id: `${id}-n`, person_id: id, is_primary: 1, given: id })
      },
    }
    const bus = new CommandBus(tree.db, createTreeEvents())
    const kept = await bus.execute(addPerson, 'p1')
    await bus.execute(addPerson, 'p2')
    await bus.undo()
    const [command, ...others] = await pendingCommands(tree.db)
    expect(others).toEqual([])
    expect(command).toMatchObject({
      commandId: kept.commandId,
      type: 'person.create',
      label: 'Persoon toegevoegd: p1',
      deviceId: 'device-1',
      authorId: 'account-1',
      baseHubSeq: 41,
    })
    expect(command.rows.map((row) => [row.table_name, row.row_id, row.op, row.before_json])).toEqual([
      ['persons', 'p1', 'insert', null],
      ['names', 'p1-n', 'insert', null],
    ])
    expect(JSON.parse(command.rows[0].after_json!)).toMatchObject({ id: 'p1', sex: 'U' })
  })
})

describe('the results of a push on the change log', () => {
  it('moves each answered command and leaves the rest waiting', async () => {
    await tree.db.executeBatch([
      logged({ command: 'a', state: 'pending' }),
      logged({ command: 'a', state: 'local', table: 'meta', rowId: 'tree_name' }),
      logged({ command: 'again-refused', state: 'rejected_rights' }),
      logged({ command: 'rights-back', state: 'rejected_rights' }),
      logged({ command: 'clash', state: 'pending' }),
      logged({ command: 'unanswered', state: 'pending' }),
      logged({ command: 'undone', state: 'pending', undone: 1 }),
    ])
    await tree.db.executeBatch(
      pushResultStatements([
        { commandId: 'a', status: 'accepted', hubSeq: 50 },
        { commandId: 'rights-back', status: 'accepted', hubSeq: 51 },
        { commandId: 'again-refused', status: 'rejected', reason: 'rights' },
        { commandId: 'clash', status: 'rejected', reason: 'conflict' },
        { commandId: 'unknown-here', status: 'accepted', hubSeq: 52 },
      ]),
    )
    expect(await tree.db.query('SELECT command_id, table_name, sync_state, hub_seq FROM changes ORDER BY seq')).toEqual([
      { command_id: 'a', table_name: 'persons', sync_state: 'synced', hub_seq: 50 },
      { command_id: 'a', table_name: 'meta', sync_state: 'local', hub_seq: null },
      { command_id: 'again-refused', table_name: 'persons', sync_state: 'rejected_rights', hub_seq: null },
      { command_id: 'rights-back', table_name: 'persons', sync_state: 'synced', hub_seq: 51 },
      { command_id: 'clash', table_name: 'persons', sync_state: 'conflict', hub_seq: null },
      { command_id: 'unanswered', table_name: 'persons', sync_state: 'pending', hub_seq: null },
      { command_id: 'undone', table_name: 'persons', sync_state: 'pending', hub_seq: null },
    ])
    expect(commandIds(await pendingCommands(tree.db))).toEqual(['again-refused', 'unanswered'])
  })
})
