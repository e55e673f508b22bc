import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { derivedRebuildStatements } from '@/tree/derivedRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { changeRows, engineTree, everyTable, linkToHub } from '@/versions/testing/engineTrees'
import type { HubChangeRow, PulledHubCommand } from '../transport/syncWire'
import { mergePulledCommands } from './mergePulledCommands'
import { PulledCommandError } from './pulledCommands'

const { home } = useBackend()

let db: TreeDb
let bus: CommandBus

const ts = '2026-12-17T08:00:00.000Z'

const write: Command<{ inserts?: [string, Row][]; updates?: [string, SqlValue | SqlValue[], Row][]; deletes?: [string, SqlValue][] }, void> = {
  type: 'test.write',
  label: () => 'Testwijziging',
  async run({ inserts = [], updates = [], deletes = [] }, tx) {
    for (const [table, row] of inserts) tx.insert(table, row)
    for (const [table, key, patch] of updates) await tx.update(table, key, patch)
    for (const [table, key] of deletes) await tx.delete(table, key)
  },
}

async function run(args: Parameters<typeof write.run>[0]): Promise<string> {
  return (await bus.execute(write, args)).commandId
}

async function setState(commandId: string, state: string, hubSeq: number | null = null): Promise<void> {
  await db.executeBatch([{ sql: 'UPDATE changes SET sync_state = ?, hub_seq = ? WHERE command_id = ?', params: [state, hubSeq, commandId] }])
}

/** A command that the hub has had since before the last pull. */
async function settled(args: Parameters<typeof write.run>[0], hubSeq: number): Promise<string> {
  const id = await run(args)
  await setState(id, 'synced', hubSeq)
  return id
}

/** This device's command as the hub gives it back. */
async function returned(commandId: string, hubSeq: number): Promise<PulledHubCommand> {
  const rows = await db.query('SELECT * FROM changes WHERE command_id = ? ORDER BY seq', [commandId])
  return {
    commandId,
    type: String(rows[0].command_type),
    label: String(rows[0].command_label),
    ts: String(rows[0].ts),
    deviceId: 'device-1',
    authorId: 'account-1',
    baseHubSeq: 10,
    hubSeq,
    rows: rows.map((row) => ({
      table_name: String(row.table_name),
      row_id: String(row.row_id),
      op: row.op as HubChangeRow['op'],
      before_json: row.before_json as string | null,
      after_json: row.after_json as string | null,
    })),
  }
}

const json = (row: Row | null) => (row ? JSON.stringify(row) : null)
const inserted = (table: string, rowId: string, after: Row): HubChangeRow => ({ table_name: table, row_id: rowId, op: 'insert', before_json: null, after_json: json(after) })
const updated = (table: string, rowId: string, before: Row, after: Row): HubChangeRow => ({ table_name: table, row_id: rowId, op: 'update', before_json: json(before), after_json: json(after) })
const deleted = (table: string, rowId: string, before: Row | null = null): HubChangeRow => ({ table_name: table, row_id: rowId, op: 'delete', before_json: json(before), after_json: null })

/** A command of another device. */
function theirs(commandId: string, hubSeq: number, rows: HubChangeRow[]): PulledHubCommand {
  return { commandId, type: 'test.other', label: 'Op de andere computer', ts, deviceId: 'device-2', authorId: 'account-2', baseHubSeq: 10, hubSeq, rows }
}

async function mergeAndRun(pulled: readonly PulledHubCommand[]) {
  const result = await mergePulledCommands(db, pulled)
  if (result.statements.length > 0) await db.executeBatch(result.statements)
  return result
}

const person = (id: string): Row => ({ id, sex: 'U', created_at: ts, updated_at: ts })
const name = (id: string, personId: string, given: string, surname = 'Visser'): Row => ({ id, person_id: personId, is_primary: 1, given, surname })

async function value(sql: string, params: SqlValue[] = []): Promise<SqlValue | undefined> {
  const rows = await db.query(sql, params)
  return rows[0] && Object.values(rows[0])[0]
}

const lastPulled = () => value("SELECT value FROM meta WHERE key = 'last_pulled_hub_seq'")

/** The command, hub number, state and undone flag of each main-line change row after the given `seq`, in log order. */
async function logAfter(seq: number) {
  const rows = await db.query('SELECT command_id, hub_seq, sync_state, undone FROM changes WHERE seq > ? ORDER BY seq', [seq])
  return rows.map((row) => [row.command_id, row.hub_seq, row.sync_state, row.undone])
}

const highestSeq = async () => Number(await value('SELECT MAX(seq) FROM changes'))

beforeEach(async () => {
  setActivePinia(createPinia())
  db = await engineTree(home)
  await linkToHub(db, 'account-1', '10')
  bus = new CommandBus(db, createTreeEvents())
  // Jan Visser is on the hub and on both computers.
  await settled({ inserts: [['persons', person('p1')], ['names', name('n1', 'p1', 'Jan')]] }, 5)
})
afterEach(() => treeHost.close(db))

describe('merging a pull that brings back only this device’s own commands', () => {
  it('settles them with their hub numbers and moves the mark, nothing more', async () => {
    const a = await run({ inserts: [['persons', person('p2')]] })
    const b = await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    await setState(a, 'synced', 11)
    const seqs = (await changeRows(db)).map((row) => Number(row.seq))

    const result = await mergeAndRun([await returned(a, 11), await returned(b, 12)])

    expect(result).toMatchObject({ applied: 0, conflicts: [], lastPulled: 12, changed: false })
    expect(result.statements.map((statement) => statement.sql.split(' ')[0])).toEqual(['UPDATE', 'UPDATE', 'INSERT'])
    expect((await changeRows(db)).map((row) => row.seq)).toEqual(seqs)
    expect(await logAfter(seqs[1])).toEqual([
      [a, 11, 'synced', 0],
      [b, 12, 'synced', 0],
    ])
    expect(await lastPulled()).toBe('12')
  })

  it('writes only the mark for another device’s command without rows, and nothing when the mark stays', async () => {
    expect(await mergeAndRun([theirs('empty', 15, [])])).toEqual({ statements: [expect.anything()], applied: 0, conflicts: [], lastPulled: 15, changed: false })
    expect(await lastPulled()).toBe('15')
    expect((await mergePulledCommands(db, [])).statements).toEqual([])
  })
})

describe('merging another device’s commands', () => {
  it('takes the local commands back, applies the pulled ones in hub order and lays the local ones on top', async () => {
    const before = await highestSeq()
    const a = await run({ inserts: [['persons', person('p2')], ['names', name('n2', 'p2', 'Piet')]] })
    await setState(a, 'synced', 12)
    const b = await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    const c = theirs('c', 11, [inserted('persons', 'p3', person('p3')), inserted('names', 'n3', name('n3', 'p3', 'Klaas'))])

    const result = await mergeAndRun([c, await returned(a, 12)])

    expect(result).toMatchObject({ applied: 1, conflicts: [], lastPulled: 12, changed: true })
    const aSeqs = (await changeRows(db)).filter((row) => row.command_id === a).map((row) => Number(row.seq))
    expect(Math.min(...aSeqs)).toBeGreaterThan(before + 3)
    expect(await logAfter(before)).toEqual([
      ['c', 11, 'synced', 0],
      ['c', 11, 'synced', 0],
      [a, 12, 'synced', 0],
      [a, 12, 'synced', 0],
      [b, null, 'pending', 0],
    ])
    const pulledRow = (await changeRows(db)).find((row) => row.command_id === 'c')
    expect(pulledRow).toMatchObject({ device_id: 'device-2', author_id: 'account-2', base_hub_seq: 10, command_label: 'Op de andere computer', branch_id: 'main' })
    expect(await db.query('SELECT id, given FROM names ORDER BY id')).toEqual([
      { id: 'n1', given: 'Johan' },
      { id: 'n2', given: 'Piet' },
      { id: 'n3', given: 'Klaas' },
    ])
    const found = await db.query("SELECT entity_id FROM search_index WHERE search_index MATCH 'Klaas'")
    expect(found.map((row) => row.entity_id)).toContain('p3')
    expect(await lastPulled()).toBe('12')
  })

  it('puts back this device’s accepted command also when another device made the same link before it', async () => {
    await settled({ inserts: [['groups', { id: 'g1', name: 'Friesland' }]] }, 6)
    const a = await run({ inserts: [['group_members', { group_id: 'g1', person_id: 'p1' }]] })
    await setState(a, 'synced', 12)
    const c = theirs('c', 11, [inserted('group_members', '["g1","p1"]', { group_id: 'g1', person_id: 'p1' })])
    await mergeAndRun([c, await returned(a, 12)])
    expect(await value('SELECT COUNT(*) FROM group_members')).toBe(1)
    expect((await changeRows(db)).filter((row) => row.command_id === a).map((row) => [row.sync_state, row.hub_seq])).toEqual([['synced', 12]])
  })

  it('applies pulled changes of one row in hub order, under the local change of another field', async () => {
    const b = await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    const rename = (id: string, hubSeq: number, from: string, to: string) => theirs(id, hubSeq, [updated('names', 'n1', { id: 'n1', surname: from }, { id: 'n1', surname: to })])
    const result = await mergeAndRun([rename('c1', 11, 'Visser', 'de Vries'), rename('c2', 12, 'de Vries', 'Fisher')])
    expect(result).toMatchObject({ applied: 2, conflicts: [] })
    expect(await db.query("SELECT given, surname FROM names WHERE id = 'n1'")).toEqual([{ given: 'Johan', surname: 'Fisher' }])
    expect((await db.query("SELECT command_id FROM changes WHERE command_id IN ('c1', 'c2', ?) ORDER BY seq", [b])).map((row) => row.command_id)).toEqual(['c1', 'c2', b])
  })

  it('passes over a pulled command that is already in the log', async () => {
    const c = theirs('c', 11, [inserted('persons', 'p3', person('p3'))])
    await mergeAndRun([c])
    await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    const result = await mergeAndRun([{ ...c, hubSeq: 12 }])
    expect(result.applied).toBe(0)
    expect(await value("SELECT COUNT(*) FROM changes WHERE command_id = 'c'")).toBe(1)
  })

  it('moves AI provenance, snapshots and branch forks along with the renumbered rows', async () => {
    const a = await run({ inserts: [['persons', person('p2')], ['names', name('n2', 'p2', 'Piet')]] })
    const [first, last] = (await changeRows(db)).filter((row) => row.command_id === a).map((row) => Number(row.seq))
    await db.executeBatch([
      { sql: "INSERT INTO ai_provenance (id, change_id, model, at) VALUES ('prov', ?, 'm', ?)", params: [first, ts] },
      { sql: "INSERT INTO snapshots (id, label, kind, last_seq, created_at) VALUES ('snap', 'Voor', 'manual', ?, ?)", params: [last, ts] },
      { sql: "INSERT INTO branches (id, name, forked_at_seq, created_at) VALUES ('b1', 'Proef', ?, ?)", params: [first - 1, ts] },
    ])

    await mergeAndRun([theirs('c', 11, [inserted('persons', 'p3', person('p3'))])])

    const moved = (await changeRows(db)).filter((row) => row.command_id === a).map((row) => Number(row.seq))
    expect(moved).toEqual([last + 2, last + 3])
    expect(await value("SELECT change_id FROM ai_provenance WHERE id = 'prov'")).toBe(moved[0])
    expect(await value("SELECT last_seq FROM snapshots WHERE id = 'snap'")).toBe(moved[1])
    expect(await value("SELECT forked_at_seq FROM branches WHERE id = 'b1'")).toBe(first - 1)
  })

  it('never gives a change row the number of a row deleted before', async () => {
    await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    const gone = await run({ inserts: [['places', { id: 'pl1', name: 'Ee' }]] })
    const goneSeq = Number(await value('SELECT MAX(seq) FROM changes'))
    await db.executeBatch([{ sql: 'DELETE FROM changes WHERE command_id = ?', params: [gone] }])
    await mergeAndRun([theirs('c', 11, [inserted('persons', 'p3', person('p3'))])])
    expect(await value("SELECT MIN(seq) FROM changes WHERE command_id = 'c'")).toBe(goneSeq + 1)
  })

  it('rebuilds the whole search index when more than 500 rows were touched', async () => {
    await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    const rows = Array.from({ length: 300 }, (_, i) => [inserted('persons', `q${i}`, person(`q${i}`)), inserted('names', `m${i}`, name(`m${i}`, `q${i}`, `Kind${i}`))]).flat()
    const result = await mergeAndRun([theirs('c', 11, rows)])
    const rebuild = derivedRebuildStatements()
    expect(result.statements.slice(-rebuild.length)).toEqual(rebuild)
    expect(await value("SELECT COUNT(*) FROM search_index WHERE search_index MATCH 'Kind299'")).toBe(1)
  })
})

describe('a local command that no longer fits', () => {
  it.each([
    ['the hub changed the field otherwise', 'pending', { given: 'Johannes' }, { given: 'Johannes', surname: 'Visser' }, 'conflict'],
    ['a command refused for rights meets such a change', 'rejected_rights', { given: 'Johannes' }, { given: 'Johannes', surname: 'Visser' }, 'conflict'],
    ['the hub changed another field', 'pending', { surname: 'de Vries' }, { given: 'Johan', surname: 'de Vries' }, 'pending'],
    ['the hub made the same change', 'pending', { given: 'Johan' }, { given: 'Johan', surname: 'Visser' }, 'pending'],
  ])('when %s', async (_case, state, change, expected, endState) => {
    const b = await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    await setState(b, state)
    const before = Object.fromEntries(Object.keys(change).map((field) => [field, field === 'given' ? 'Jan' : 'Visser']))
    const result = await mergeAndRun([theirs('c', 11, [updated('names', 'n1', { id: 'n1', ...before }, { id: 'n1', ...change })])])
    expect(await db.query("SELECT given, surname FROM names WHERE id = 'n1'")).toEqual([expected])
    const mine = (await changeRows(db)).filter((row) => row.command_id === b)
    expect(mine.map((row) => [row.sync_state, row.undone])).toEqual([[endState, endState === 'conflict' ? 1 : 0]])
    expect(result.conflicts).toEqual(endState === 'conflict' ? [b] : [])
  })

  const note = { id: 'no1', target_type: 'person', target_id: 'p1', text: 'Boer', sort_order: 0 }

  it.each([
    ['another device edited the note: a conflict', [updated('notes', 'no1', { id: 'no1', text: 'Boer' }, { id: 'no1', text: 'Boer te Ee', updated_at: '2026-12-17T09:00:00.000Z' })], ['Boer te Ee'], 'conflict'],
    ['another device deleted it too: the row is passed over', [deleted('notes', 'no1', { ...note, created_at: ts, updated_at: ts })], [], 'pending'],
  ])('deleting a note when %s', async (_case, pulledRows, texts, endState) => {
    await settled({ inserts: [['notes', note]] }, 6)
    const b = await run({ deletes: [['notes', 'no1']] })
    const result = await mergeAndRun([theirs('c', 11, pulledRows)])
    expect((await db.query("SELECT text FROM notes WHERE id = 'no1'")).map((row) => row.text)).toEqual(texts)
    expect((await changeRows(db)).filter((row) => row.command_id === b).map((row) => row.sync_state)).toEqual([endState])
    expect(result.conflicts).toEqual(endState === 'conflict' ? [b] : [])
  })

  it('passes over a group link that the pull made already', async () => {
    await settled({ inserts: [['groups', { id: 'g1', name: 'Friesland' }]] }, 6)
    const b = await run({ inserts: [['group_members', { group_id: 'g1', person_id: 'p1' }]] })
    const result = await mergeAndRun([theirs('c', 11, [inserted('group_members', '["g1","p1"]', { group_id: 'g1', person_id: 'p1' })])])
    expect(result.conflicts).toEqual([])
    expect(await value('SELECT COUNT(*) FROM group_members')).toBe(1)
    expect((await changeRows(db)).filter((row) => row.command_id === b).map((row) => [row.sync_state, row.undone])).toEqual([['pending', 0]])
  })

  const variant = (id: string): Row => ({ id, kind: 'given', canonical: 'jan', variant: 'jean', is_builtin: 0 })

  it.each([
    ['had been sent before', 'synced', ['v1']],
    ['waits to be sent: it is passed over', 'pending', ['v2']],
  ])('keeps a name variant that both devices added once, when this device’s %s', async (_case, state, ids) => {
    const b = await run({ inserts: [['name_variants', variant('v1')]] })
    await setState(b, state, state === 'synced' ? 6 : null)
    const result = await mergeAndRun([theirs('c', 11, [inserted('name_variants', 'v2', variant('v2'))])])
    expect(result.conflicts).toEqual([])
    expect((await db.query("SELECT id FROM name_variants WHERE variant = 'jean'")).map((row) => row.id)).toEqual(ids)
    expect((await changeRows(db)).filter((row) => row.command_id === b).map((row) => [row.sync_state, row.undone])).toEqual([[state, 0]])
  })

  it('keeps a parent link that both devices added once', async () => {
    await settled({ inserts: [['persons', person('p2')]] }, 6)
    const link = (id: string): Row => ({ id, child_id: 'p2', parent_id: 'p1' })
    const b = await run({ inserts: [['parent_child', link('pc1')]] })
    await setState(b, 'synced', 7)
    await mergeAndRun([theirs('c', 11, [inserted('parent_child', 'pc2', link('pc2'))])])
    expect((await db.query('SELECT id FROM parent_child')).map((row) => row.id)).toEqual(['pc1'])
  })

  it('becomes a conflict when it names a person the pull deleted', async () => {
    await settled({ inserts: [['persons', person('p2')]] }, 6)
    const b = await run({ inserts: [['names', name('n2', 'p2', 'Piet')]] })
    const result = await mergeAndRun([theirs('c', 11, [deleted('persons', 'p2', person('p2'))])])
    expect(result.conflicts).toEqual([b])
    expect(await value("SELECT COUNT(*) FROM names WHERE id = 'n2'")).toBe(0)
    expect(await value("SELECT COUNT(*) FROM persons WHERE id = 'p2'")).toBe(0)
  })

  it('that the hub refused at the last push is taken back by an empty pull', async () => {
    const b = await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    await setState(b, 'conflict')
    const result = await mergeAndRun([])
    expect(result).toMatchObject({ changed: true, conflicts: [], applied: 0 })
    expect(await value("SELECT given FROM names WHERE id = 'n1'")).toBe('Jan')
    expect((await changeRows(db)).filter((row) => row.command_id === b).map((row) => [row.sync_state, row.undone])).toEqual([['conflict', 1]])
    // Taken back once: the next empty pull leaves it be.
    expect((await mergePulledCommands(db, [])).statements).toEqual([])
  })
})

describe('the merge as one batch', () => {
  it('leaves the tree exactly as it was when the batch fails', async () => {
    await run({ updates: [['names', 'n1', { given: 'Johan' }]] })
    const before = { tables: await everyTable(db), log: await changeRows(db) }
    // The person this name belongs to exists nowhere: the batch fails at its end.
    const result = await mergePulledCommands(db, [theirs('c', 11, [inserted('names', 'n9', name('n9', 'ghost', 'Niemand'))])])
    await expect(db.executeBatch(result.statements)).rejects.toThrow(/FOREIGN KEY/)
    expect({ tables: await everyTable(db), log: await changeRows(db) }).toEqual(before)
  })

  it('refuses a pulled row on a column the tree does not have, before anything is read of it', async () => {
    const pulled = theirs('c', 11, [inserted('names', 'n9', { ...name('n9', 'p1', 'Piet'), favourite_colour: 'blauw' })])
    await expect(mergePulledCommands(db, [pulled])).rejects.toThrow(PulledCommandError)
    await expect(mergePulledCommands(db, [pulled])).rejects.toThrow('unknown column names.favourite_colour')
  })
})
