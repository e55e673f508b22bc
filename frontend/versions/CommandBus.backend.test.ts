import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { createTreeEvents, type TreeEventMap } from '@/tree/events/treeEvents'
import { migrateSchema } from '@/tree/schema/migrate'
import { schemaMigrations } from '@/tree/schema/migrations'
import type { Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import type { Command } from './command'
import { CommandBus, type CommandBusOptions } from './CommandBus'
import { BulkUndoError, SharedUndoError, WriteBlockedError } from './errors'
import { changeRows, engineTree, indexEntries, linkToHub, treeState } from './testing/engineTrees'

const { home } = useBackend()

let db: TreeDb
let events: ReturnType<typeof createTreeEvents>
let emitted: [string, unknown][]
let batches: Statement[][]

beforeEach(async () => {
  setActivePinia(createPinia())
  db = await engineTree(home)
  events = createTreeEvents()
  emitted = []
  events.on('*', (type, payload) => emitted.push([type as string, payload]))
  batches = []
  const send = db.executeBatch.bind(db)
  vi.spyOn(db, 'executeBatch').mockImplementation((statements) => {
    batches.push([...statements])
    return send(statements)
  })
})
afterEach(() => treeHost.close(db))

function busOf(options: CommandBusOptions = {}) {
  return new CommandBus(db, events, options)
}

interface PersonArgs {
  id: string
  given: string
  surname?: string
}

const addPerson: Command<PersonArgs, string> = {
  type: 'person.create',
  label: (args) => `Persoon toegevoegd: ${args.given}`,
  run(args, tx) {
    tx.insert('persons', { id: args.id, sex: 'U' })
    tx.insert('names', { id: `${args.id}-n`, person_id: args.id, is_primary: 1, given: args.given, surname: args.surname ?? null })
    return args.id
  },
}

const renameGiven: Command<{ id: string; given: string }, void> = {
  type: 'name.update',
  label: () => 'Naam gewijzigd',
  run: ({ id, given }, tx) => tx.update('names', `${id}-n`, { given }),
}

const removePerson: Command<{ id: string }, void> = {
  type: 'person.delete',
  label: () => 'Persoon verwijderd',
  async run({ id }, tx) {
    await tx.delete('names', `${id}-n`)
    await tx.delete('persons', id)
  },
}

describe('a command with writes', () => {
  const threeInserts: Command<void, void> = {
    type: 'test.three',
    label: (_args, { now }) => `Drie toegevoegd om ${now}`,
    run(_args, tx) {
      tx.insert('persons', { id: 'p1' })
      tx.insert('names', { id: 'n1', person_id: 'p1', given: 'Jan', surname: 'Visser' })
      tx.insert('places', { id: 'pl1', name: 'Bolsward' })
    },
  }

  it('sends its rows, one change row per write and then the refresh of the search index and the list keys as one batch', async () => {
    const bus = busOf({ now: () => '2026-12-16T05:00:00.000Z' })
    const answer = await bus.execute(threeInserts, undefined)
    expect(answer.changeCount).toBe(3)
    expect(batches).toHaveLength(1)
    const kinds = batches[0].map((statement) => /^(INSERT INTO \w+|DELETE FROM \w+)/.exec(statement.sql)?.[1])
    expect(kinds.slice(0, 6)).toEqual([
      'INSERT INTO persons',
      'INSERT INTO names',
      'INSERT INTO places',
      'INSERT INTO changes',
      'INSERT INTO changes',
      'INSERT INTO changes',
    ])
    // The order keys of the new person, then of those born in the new place.
    expect(kinds.slice(-8)).toEqual([
      'DELETE FROM person_order_keys',
      'INSERT INTO person_order_keys',
      'DELETE FROM person_order_keys',
      'INSERT INTO person_order_keys',
      'DELETE FROM person_date_keys',
      'INSERT INTO person_date_keys',
      'DELETE FROM person_list_keys',
      'INSERT INTO person_list_keys',
    ])
    expect(kinds.slice(6, -8).every((kind) => kind === 'INSERT INTO search_index' || kind === 'DELETE FROM search_index')).toBe(true)
    expect(kinds.length).toBeGreaterThan(10)

    const rows = await changeRows(db)
    expect(rows.map((row) => [row.table_name, row.row_id, row.op])).toEqual([
      ['persons', 'p1', 'insert'],
      ['names', 'n1', 'insert'],
      ['places', 'pl1', 'insert'],
    ])
    const label = 'Drie toegevoegd om 2026-12-16T05:00:00.000Z'
    for (const row of rows) {
      expect(row).toMatchObject({
        command_id: answer.commandId,
        command_type: 'test.three',
        command_label: label,
        ts: '2026-12-16T05:00:00.000Z',
        branch_id: 'main',
        undone: 0,
        device_id: 'device-1',
        author_id: null,
        base_hub_seq: null,
        sync_state: 'local',
        ref_command_id: null,
        hub_seq: null,
      })
    }
    expect(rows.map((row) => Number(row.seq) - Number(rows[0].seq))).toEqual([0, 1, 2])
    expect(rows[1].after_json).toBe('{"id":"n1","person_id":"p1","given":"Jan","surname":"Visser"}')
    expect(emitted).toEqual([['command.executed', { commandId: answer.commandId, type: 'test.three', label }]])
    expect(await indexEntries(db)).toEqual([
      { entity_type: 'person', entity_id: 'p1', person_id: 'p1', field: 'name', content: 'Jan   Visser' },
      { entity_type: 'place', entity_id: 'pl1', person_id: null, field: 'name', content: 'Bolsward' },
    ])
  })

  it('follows each change row of an accepted AI proposal with its provenance row', async () => {
    const provenance = { proposalId: 'prop-1', runId: 'run-1', model: 'model-x' }
    await busOf({ now: () => '2026-12-16T05:00:00.000Z' }).execute(addPerson, { id: 'p1', given: 'Jan' }, { provenance })
    const seqs = (await changeRows(db)).map((row) => row.seq)
    expect(await db.query('SELECT change_id, proposal_id, run_id, model, at FROM ai_provenance ORDER BY change_id')).toEqual(
      seqs.map((seq) => ({ change_id: seq, proposal_id: 'prop-1', run_id: 'run-1', model: 'model-x', at: '2026-12-16T05:00:00.000Z' })),
    )
  })

  it('that changes nothing writes nothing and emits nothing', async () => {
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    batches = []
    emitted = []
    const answer = await bus.execute(renameGiven, { id: 'p1', given: 'Jan' })
    expect(answer).toEqual({ commandId: expect.any(String), result: undefined, changeCount: 0 })
    expect(batches).toEqual([])
    expect(emitted).toEqual([])
    expect(await changeRows(db)).toHaveLength(2)
  })
})

describe('a failing command', () => {
  const orphanName: Command<void, void> = {
    type: 'test.orphan',
    label: () => 'Wees',
    run(_args, tx) {
      tx.insert('places', { id: 'pl9', name: 'Workum' })
      tx.insert('names', { id: 'n9', person_id: 'nobody', given: 'Niemand' })
    },
  }

  it('leaves the tree as it was when a statement fails, and the bus goes on', async () => {
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    const before = { state: await treeState(db), log: await changeRows(db), index: await indexEntries(db) }
    emitted = []
    await expect(bus.execute(orphanName, undefined)).rejects.toThrow(/FOREIGN KEY/)
    expect({ state: await treeState(db), log: await changeRows(db), index: await indexEntries(db) }).toEqual(before)
    expect(emitted).toEqual([])
    expect((await bus.execute(addPerson, { id: 'p2', given: 'Piet' })).changeCount).toBe(2)
  })

  it('passes a failing run on and writes nothing', async () => {
    const bus = busOf()
    await expect(bus.execute(renameGiven, { id: 'missing', given: 'X' })).rejects.toThrow('update: names missing-n does not exist')
    expect(batches).toEqual([])
  })

  it('is refused while the write guard gives a reason, before it runs', async () => {
    let reason: string | null = 'alleen lezen'
    const bus = busOf({ writeGuard: () => reason })
    const run = vi.fn()
    const attempt = bus.execute({ type: 't', label: () => 't', run }, undefined)
    await expect(attempt).rejects.toThrow(WriteBlockedError)
    await expect(attempt).rejects.toThrow('alleen lezen')
    await expect(bus.undo()).rejects.toThrow(WriteBlockedError)
    expect(run).not.toHaveBeenCalled()
    reason = null
    expect((await bus.execute(addPerson, { id: 'p1', given: 'Jan' })).changeCount).toBe(2)
  })
})

describe('undo and redo by flags', () => {
  it('undo, undo, redo, then a new command: nothing is left to redo and the undone rows stay undone', async () => {
    const bus = busOf()
    const a = await bus.execute(addPerson, { id: 'pa', given: 'A' })
    const b = await bus.execute(addPerson, { id: 'pb', given: 'B' })
    const c = await bus.execute(addPerson, { id: 'pc', given: 'C' })
    expect((await bus.undo())?.commandId).toBe(c.commandId)
    expect((await bus.undo())?.commandId).toBe(b.commandId)
    expect((await bus.peekRedo())?.commandId).toBe(b.commandId)
    expect((await bus.redo())?.commandId).toBe(b.commandId)
    expect((await bus.peekRedo())?.commandId).toBe(c.commandId)
    const d = await bus.execute(addPerson, { id: 'pd', given: 'D' })
    expect(await bus.peekRedo()).toBeNull()
    expect(await bus.redo()).toBeNull()
    expect((await bus.peekUndo())?.commandId).toBe(d.commandId)
    const flags = await db.query('SELECT command_id, MIN(undone) AS low, MAX(undone) AS high FROM changes GROUP BY command_id')
    expect(Object.fromEntries(flags.map((row) => [row.command_id, [row.low, row.high]]))).toEqual({
      [a.commandId]: [0, 0],
      [b.commandId]: [0, 0],
      [c.commandId]: [1, 1],
      [d.commandId]: [0, 0],
    })
    expect((await db.query('SELECT id FROM persons ORDER BY id')).map((row) => row.id)).toEqual(['pa', 'pb', 'pd'])
  })

  it('restores every row exactly, with the old updated_at, and redo puts the change back', async () => {
    const bus = busOf({ now: () => '2026-12-16T05:00:00.000Z' })
    await bus.execute(addPerson, { id: 'p1', given: 'Jan', surname: 'Bakker' })
    await bus.execute(addPerson, { id: 'p2', given: 'Klaas' })
    const start = await treeState(db)
    const later = busOf({ now: () => '2026-12-16T06:00:00.000Z' })
    const changes: Command<void, void> = {
      type: 'test.mixed',
      label: () => 'Gemengd',
      async run(_args, tx) {
        await tx.update('persons', 'p1', { sex: 'M', living: 0 })
        await tx.update('names', 'p1-n', { given: 'Johannes', nickname: 'Jan' })
        await removePerson.run({ id: 'p2' }, tx)
        tx.insert('places', { id: 'pl1', name: 'Sneek' })
      },
    }
    await later.execute(changes, undefined)
    const changed = await treeState(db)
    expect(changed.persons).toEqual([expect.objectContaining({ id: 'p1', sex: 'M', updated_at: '2026-12-16T06:00:00.000Z' })])
    await later.undo()
    expect(await treeState(db)).toEqual(start)
    await later.redo()
    expect(await treeState(db)).toEqual(changed)
  })

  it('deletes the name before the person on undo, and inserts the person first on redo', async () => {
    const bus = busOf()
    const { commandId } = await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    await bus.undo()
    const undoBatch = batches.at(-1)!
    expect(undoBatch.slice(0, 3).map((statement) => [statement.sql.split(' WHERE')[0], statement.params])).toEqual([
      ['DELETE FROM names', ['p1-n']],
      ['DELETE FROM persons', ['p1']],
      ['UPDATE changes SET undone = 1', [commandId]],
    ])
    await bus.redo()
    expect(batches.at(-1)![0].sql).toMatch(/^INSERT INTO persons/)
    expect(emitted.slice(-2).map(([type]) => type)).toEqual(['command.undone', 'command.redone'])
  })

  it('answers null and sends nothing when there is nothing to undo or redo', async () => {
    const bus = busOf()
    expect(await bus.undo()).toBeNull()
    expect(await bus.redo()).toBeNull()
    expect(batches).toEqual([])
    expect(emitted).toEqual([])
  })

  it('never steps over an import recorded in bulk', async () => {
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    const bulkId = await bus.recordBulk('gedcom.import', 'GEDCOM geïmporteerd')
    expect(await db.query("SELECT table_name, row_id, op, before_json, after_json, sync_state FROM changes WHERE op = 'bulk'")).toEqual([
      { table_name: 'meta', row_id: `bulk:${bulkId}`, op: 'bulk', before_json: null, after_json: null, sync_state: 'local' },
    ])
    const log = await changeRows(db)
    await expect(bus.undo()).rejects.toThrow(BulkUndoError)
    await expect(bus.undo()).rejects.toThrow('"GEDCOM geïmporteerd" cannot be undone step by step; restore the safety copy made before it')
    expect(await changeRows(db)).toEqual(log)
  })
})

describe('the search index', () => {
  async function rebuilt(): Promise<unknown[]> {
    const incremental = await indexEntries(db)
    await db.executeBatch(searchIndexRebuildStatements())
    const full = await indexEntries(db)
    expect(incremental).toEqual(full)
    return full
  }

  it('holds after commands and their undo exactly what a full rebuild gives', async () => {
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan', surname: 'de Vries' })
    await bus.execute(addPerson, { id: 'p2', given: 'Sjoukje' })
    const facts: Command<void, void> = {
      type: 'test.facts',
      label: () => 'Feiten',
      run(_args, tx) {
        tx.insert('places', { id: 'pl1', name: 'Harlingen' })
        tx.insert('facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', place_id: 'pl1', description: 'thuis' })
        tx.insert('fact_participants', { id: 'fp1', fact_id: 'f1', person_id: 'p2', role: 'witness' })
        tx.insert('notes', { id: 'no1', target_type: 'fact', target_id: 'f1', text: 'Volgens de akte' })
        tx.insert('sources', { id: 's1', title: 'DTB Harlingen', author: '' })
      },
    }
    await bus.execute(facts, undefined)
    await bus.execute({ type: 'test.place', label: () => 'Plaats', run: (_a, tx) => tx.update('places', 'pl1', { name: 'Harns' }) }, undefined)
    expect(await rebuilt()).toContainEqual({ entity_type: 'fact', entity_id: 'f1', person_id: 'p1', field: 'place', content: 'Harns' })
    await bus.execute(renameGiven, { id: 'p1', given: 'Johannes' })
    await bus.execute(addPerson, { id: 'p3', given: 'Tjitske' })
    await bus.execute(removePerson, { id: 'p3' })
    await rebuilt()
    await bus.undo()
    await bus.undo()
    await bus.undo()
    await rebuilt()
    await bus.undo()
    await bus.redo()
    expect(await rebuilt()).toContainEqual({ entity_type: 'fact', entity_id: 'f1', person_id: 'p1', field: 'place', content: 'Harns' })
  })
})

describe('a tree linked to a hub', () => {
  const personAndMeta: Command<void, void> = {
    type: 'test.linked',
    label: () => 'Gekoppeld',
    async run(_args, tx) {
      tx.insert('persons', { id: 'p1' })
      await tx.update('meta', 'tree_name', { value: 'Familie Visser' })
    },
  }

  it('marks a person change pending with its base hub sequence and keeps a meta change local', async () => {
    await linkToHub(db)
    await busOf().execute(personAndMeta, undefined)
    const rows = await db.query('SELECT table_name, author_id, base_hub_seq, sync_state FROM changes ORDER BY seq')
    expect(rows).toEqual([
      { table_name: 'persons', author_id: 'account-1', base_hub_seq: 41, sync_state: 'pending' },
      { table_name: 'meta', author_id: 'account-1', base_hub_seq: null, sync_state: 'local' },
    ])
  })

  it('on a branch writes syncable rows pending only when the branch is shared', async () => {
    await linkToHub(db)
    await db.executeBatch([
      { sql: "INSERT INTO branches (id, name, created_at, shared) VALUES ('b1', 'proef', 'x', 0), ('b2', 'gedeeld', 'x', 1)" },
    ])
    await busOf({ branchId: () => 'b1' }).execute(addPerson, { id: 'p1', given: 'A' })
    await busOf({ branchId: () => 'b2' }).execute(addPerson, { id: 'p2', given: 'B' })
    expect(await db.query('SELECT branch_id, sync_state, base_hub_seq FROM changes ORDER BY seq')).toEqual([
      { branch_id: 'b1', sync_state: 'local', base_hub_seq: null },
      { branch_id: 'b1', sync_state: 'local', base_hub_seq: null },
      { branch_id: 'b2', sync_state: 'pending', base_hub_seq: null },
      { branch_id: 'b2', sync_state: 'pending', base_hub_seq: null },
    ])
  })

  it('takes back a pending own command by flags', async () => {
    await linkToHub(db)
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    await bus.undo()
    expect(await db.query('SELECT DISTINCT undone FROM changes')).toEqual([{ undone: 1 }])
  })

  it('takes back a sent command with a compensating command that refers to it, and puts it back the same way', async () => {
    await linkToHub(db)
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    const target = await bus.execute(renameGiven, { id: 'p1', given: 'Johannes' })
    await db.executeBatch([{ sql: "UPDATE changes SET sync_state = 'synced', hub_seq = 42" }])
    emitted = []
    expect((await bus.undo())?.commandId).toBe(target.commandId)
    const compensation = await db.query(
      "SELECT command_type, command_label, ref_command_id, undone, sync_state, before_json, after_json FROM changes WHERE command_type LIKE 'history.%'",
    )
    expect(compensation).toEqual([
      {
        command_type: 'history.undo',
        command_label: 'Ongedaan gemaakt: Naam gewijzigd',
        ref_command_id: target.commandId,
        undone: 0,
        sync_state: 'pending',
        before_json: '{"given":"Johannes","id":"p1-n"}',
        after_json: '{"given":"Jan","id":"p1-n"}',
      },
    ])
    expect(await db.query("SELECT given FROM names WHERE id = 'p1-n'")).toEqual([{ given: 'Jan' }])
    expect(await db.query('SELECT DISTINCT undone FROM changes WHERE command_id = ?', [target.commandId])).toEqual([{ undone: 0 }])
    expect(emitted).toEqual([['command.undone', { commandId: target.commandId, type: 'name.update', label: 'Naam gewijzigd' }]])
    expect((await bus.peekRedo())?.commandId).toBe(target.commandId)
    await bus.redo()
    expect(await db.query("SELECT command_type, ref_command_id FROM changes WHERE command_type = 'history.redo'")).toEqual([
      { command_type: 'history.redo', ref_command_id: target.commandId },
    ])
    expect(await db.query("SELECT given FROM names WHERE id = 'p1-n'")).toEqual([{ given: 'Johannes' }])
  })

  it('never offers commands of other accounts or from before linking', async () => {
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p0', given: 'Voor' })
    await linkToHub(db, 'account-1')
    await bus.execute(addPerson, { id: 'p1', given: 'Mijn' })
    await db.executeBatch([{ sql: "UPDATE meta SET value = 'account-2' WHERE key = 'hub_account_id'" }])
    await bus.execute(addPerson, { id: 'p2', given: 'Ander' })
    await db.executeBatch([{ sql: "UPDATE meta SET value = 'account-1' WHERE key = 'hub_account_id'" }])
    expect((await bus.peekUndo())?.label).toBe('Persoon toegevoegd: Mijn')
  })

  it('makes a compensation that finds everything as wanted inert, still announcing it', async () => {
    await linkToHub(db)
    const bus = busOf()
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    const target = await bus.execute(renameGiven, { id: 'p1', given: 'Johannes' })
    await db.executeBatch([
      { sql: "UPDATE changes SET sync_state = 'synced', hub_seq = 42" },
      { sql: "UPDATE names SET given = 'Jan' WHERE id = 'p1-n'" },
    ])
    emitted = []
    expect((await bus.undo())?.commandId).toBe(target.commandId)
    expect(await db.query("SELECT 1 FROM changes WHERE command_type = 'history.undo'")).toEqual([])
    expect(emitted.map(([type]) => type)).toEqual(['command.undone'])
    expect((await bus.peekUndo())?.label).toBe('Persoon toegevoegd: Jan')
  })

  it('refuses on a shared branch to take back rows the hub accepted', async () => {
    await linkToHub(db)
    await db.executeBatch([{ sql: "INSERT INTO branches (id, name, created_at, shared) VALUES ('b2', 'gedeeld', 'x', 1)" }])
    const bus = busOf({ branchId: () => 'b2' })
    await bus.execute(addPerson, { id: 'p1', given: 'Jan' })
    await db.executeBatch([{ sql: "UPDATE changes SET sync_state = 'synced'" }])
    await expect(bus.undo()).rejects.toThrow(SharedUndoError)
    await expect(bus.undo()).rejects.toThrow('"Persoon toegevoegd: Jan" is in a shared branch and already sent; make a new change instead')
  })
})

describe('rows recorded for an import', () => {
  it('form one command across calls, each call announced', async () => {
    const bus = busOf()
    const op = (id: string) => ({ table: 'persons', rowId: id, op: 'insert' as const, before: null, after: { id, created_at: 'c', updated_at: 'u' }, full: { id, created_at: 'c', updated_at: 'u' } })
    await bus.recordRows('cmd-1', 'gedcom.import', 'Deel 1', [op('p1')])
    await bus.recordRows('cmd-1', 'gedcom.import', 'Deel 2', [op('p2')])
    expect(await db.query('SELECT command_id, command_label FROM changes ORDER BY seq')).toEqual([
      { command_id: 'cmd-1', command_label: 'Deel 1' },
      { command_id: 'cmd-1', command_label: 'Deel 2' },
    ])
    expect(emitted.map(([type, payload]) => [type, (payload as TreeEventMap['command.executed']).label])).toEqual([
      ['command.executed', 'Deel 1'],
      ['command.executed', 'Deel 2'],
    ])
  })
})

describe('a tree whose change log has no sync columns', () => {
  it('gets change rows in the ten-column form', async () => {
    await treeHost.close(db)
    db = await engineTree(home, 3)
    // The person list's keys, which the engine keeps for every person, came later.
    const listKeyTables = ['CREATE TABLE person_list_keys', 'CREATE TABLE person_date_keys', 'CREATE TABLE person_order_keys']
    await migrateSchema(db, { migrations: schemaMigrations.filter((m) => listKeyTables.some((table) => m.sql.includes(table))) })
    await new CommandBus(db, events).execute(addPerson, { id: 'p1', given: 'Jan' })
    const [row] = await db.query('SELECT * FROM changes ORDER BY seq LIMIT 1')
    expect(Object.keys(row)).not.toContain('sync_state')
    expect(row).toMatchObject({ command_type: 'person.create', undone: 0 })
  })
})
