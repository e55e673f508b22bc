import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { linkToHub, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { discardRightsRejected } from './discardRights'
import { defaultChoice, listConflicts } from './listConflicts'
import { resolveConflict } from './resolveConflict'
import { exportWaitingCommands } from './waitingCommands'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let seq = 0
/** A logged change row of a command, in the given state. */
async function logged(commandId: string, state: string, table: string, rowId: string, op: string, before: Row | null, after: Row | null, undone = 1) {
  seq++
  await tree.db.executeBatch([
    {
      sql:
        'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, undone, device_id, author_id, base_hub_seq, sync_state) ' +
        "VALUES ('main', ?, 'test.write', ?, ?, ?, ?, ?, ?, ?, ?, 'device-1', 'account-1', 3, ?)",
      params: [commandId, `Wijziging ${commandId}`, `2026-12-18T10:00:0${seq % 10}.000Z`, table, rowId, op, before && JSON.stringify(before), after && JSON.stringify(after), undone, state],
    },
  ])
}

const given = async () => (await tree.db.query("SELECT given FROM names WHERE id = 'n1'"))[0]?.given

describe('reviewing conflicts', () => {
  it.each([
    ['the hub holds another value', 'Johannes', true, 'theirs'],
    ['the hub still holds the base', 'Jan', false, 'mine'],
  ])('lists a refused rename when %s', async (_case, onHub, conflicting, choice) => {
    await insertRows(tree.db, [['persons', [{ id: 'p1' }]], ['names', [{ id: 'n1', person_id: 'p1', given: onHub }]]])
    await logged('c1', 'conflict', 'names', 'n1', 'update', { id: 'n1', given: 'Jan' }, { id: 'n1', given: 'Johan' })
    const [entry] = await listConflicts(tree.db)
    expect(entry).toMatchObject({ commandId: 'c1', label: 'Wijziging c1' })
    expect(entry.fields).toEqual([
      { key: 'c1|names|n1|given', table: 'names', rowId: 'n1', field: 'given', kind: 'field', base: 'Jan', mine: 'Johan', theirs: onHub, personId: 'p1', canKeepMine: true, conflicting },
    ])
    expect(defaultChoice(entry.fields[0])).toBe(choice)
  })

  it('keeps a deletion of a note the hub edited by deleting it again, and cannot keep an update of a row the hub deleted', async () => {
    await insertRows(tree.db, [['persons', [{ id: 'p1' }]], ['notes', [{ id: 'no1', target_type: 'person', target_id: 'p1', text: 'Bewerkt op de hub' }]]])
    await logged('c1', 'conflict', 'notes', 'no1', 'delete', { id: 'no1', target_type: 'person', target_id: 'p1', text: 'Oud' }, null)
    await logged('c2', 'conflict', 'names', 'n-gone', 'update', { id: 'n-gone', given: 'Jan' }, { id: 'n-gone', given: 'Johan', person_id: 'p1' })
    const [edited, deleted] = await listConflicts(tree.db)
    expect(edited.fields).toMatchObject([{ key: 'c1|notes|no1|*', kind: 'edited', canKeepMine: true, conflicting: true, mine: null, theirs: { text: 'Bewerkt op de hub' } }])
    expect(deleted.fields).toMatchObject([{ key: 'c2|names|n-gone|*', kind: 'deleted', canKeepMine: false, personId: 'p1' }])

    expect(await resolveConflict(tree.bus, tree.db, 'c1', { 'c1|notes|no1|*': 'mine' })).toBe(true)
    expect(await tree.db.query('SELECT * FROM notes')).toEqual([])
    expect(await tree.db.query("SELECT command_type, op, sync_state FROM changes WHERE command_id NOT IN ('c1', 'c2')")).toEqual([{ command_type: 'sync.resolve', op: 'delete', sync_state: 'local' }])
    expect((await listConflicts(tree.db)).map((entry) => entry.commandId)).toEqual(['c2'])
    expect(await resolveConflict(tree.bus, tree.db, 'c1', {})).toBe(false)
  })

  it('logs nothing when every choice is the hub value, and the conflict leaves the review', async () => {
    await insertRows(tree.db, [['persons', [{ id: 'p1' }]], ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan' }]]])
    await logged('c1', 'conflict', 'names', 'n1', 'update', { id: 'n1', given: 'Jan' }, { id: 'n1', given: 'Johan' })
    expect(await resolveConflict(tree.bus, tree.db, 'c1', { 'c1|names|n1|given': 'theirs' })).toBe(true)
    expect(await given()).toBe('Jan')
    expect(await tree.db.query("SELECT sync_state FROM changes WHERE command_id = 'c1'")).toEqual([{ sync_state: 'obsolete' }])
    expect(await tree.db.query("SELECT COUNT(*) AS n FROM changes WHERE command_id <> 'c1'")).toEqual([{ n: 0 }])
    expect(await listConflicts(tree.db)).toEqual([])
  })

  it('keeps a taken-in value through a new command that travels', async () => {
    await linkToHub(tree.db)
    await insertRows(tree.db, [['persons', [{ id: 'p1' }]], ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan' }]]])
    await logged('c1', 'conflict', 'names', 'n1', 'update', { id: 'n1', given: 'Jan' }, { id: 'n1', given: 'Johan' })
    expect(await resolveConflict(tree.bus, tree.db, 'c1', {})).toBe(true)
    expect(await given()).toBe('Johan')
    expect(await tree.db.query("SELECT command_type, command_label, sync_state FROM changes WHERE command_id <> 'c1'")).toEqual([
      { command_type: 'sync.resolve', command_label: 'Wijziging c1', sync_state: 'pending' },
    ])
  })
})

describe('changes refused for rights', () => {
  it('exports nothing when there is nothing refused', async () => {
    expect(await exportWaitingCommands(tree.db, '2026-12-18T12:00:00.000Z')).toEqual({
      format: 'verdalin-waiting-commands',
      version: 1,
      exportedAt: '2026-12-18T12:00:00.000Z',
      hubTreeId: null,
      commands: [],
    })
  })

  it('exports the refused commands and discards them after a snapshot, taking them out of the tables for good', async () => {
    await linkToHub(tree.db)
    await insertRows(tree.db, [['persons', [{ id: 'p1' }, { id: 'p2' }]], ['names', [{ id: 'n1', person_id: 'p1', given: 'Johan' }]]])
    await logged('c1', 'rejected_rights', 'persons', 'p2', 'insert', null, { id: 'p2', sex: 'U' }, 0)
    await logged('c2', 'rejected_rights', 'names', 'n1', 'update', { id: 'n1', given: 'Jan' }, { id: 'n1', given: 'Johan' }, 0)
    await logged('c3', 'synced', 'persons', 'p1', 'insert', null, { id: 'p1' }, 0)

    const exported = await exportWaitingCommands(tree.db)
    expect(exported.hubTreeId).toBe('hub-tree-1')
    expect(exported.commands.map((command) => [command.commandId, command.rows.map((row) => row.row_id)])).toEqual([['c1', ['p2']], ['c2', ['n1']]])

    const order: string[] = []
    const discarded = await discardRightsRejected(tree.db, async () => {
      order.push('snapshot')
      expect(await given()).toBe('Johan')
    })
    expect([discarded, ...order]).toEqual([2, 'snapshot'])
    expect(await given()).toBe('Jan')
    expect(await tree.db.query('SELECT id FROM persons')).toEqual([{ id: 'p1' }])
    expect(await tree.db.query('SELECT command_id, undone, sync_state FROM changes ORDER BY seq')).toEqual([
      { command_id: 'c1', undone: 1, sync_state: 'obsolete' },
      { command_id: 'c2', undone: 1, sync_state: 'obsolete' },
      { command_id: 'c3', undone: 0, sync_state: 'synced' },
    ])
    expect(await discardRightsRejected(tree.db, async () => order.push('again'))).toBe(0)
    expect(order).toEqual(['snapshot'])
  })
})
