import { describe, expect, it, vi } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { redoStatement, type ChangeRow } from '@/tree/replay'
import type { Row, Statement } from '@/tree/sql'
import { changeRow, personRow } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { readActiveBranch } from './activeBranch'
import { branchConflicts, mergeBranch, type MergeChoices } from './branchMerge'
import { getBranch, listBranches } from './branchRecord'
import { createBranch, discardBranch, setBranchReview } from './branches'
import { switchBranch } from './branchSwitch'
import type { Command } from './command'
import { CommandBus } from './CommandBus'
import { BranchError } from './errors'
import { listSnapshots } from './snapshots'
import { engineTree, indexEntries, linkToHub, treeState, useEngineTreePerTest } from './testing/engineTrees'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let active = 'main'
function bus(): CommandBus {
  return new CommandBus(tree.db, createTreeEvents(), { branchId: () => active })
}

const addPerson: Command<{ id: string; given: string }, void> = {
  type: 'person.create',
  label: () => 'Persoon toegevoegd',
  run({ id, given }, tx) {
    tx.insert('persons', { id, sex: 'U' })
    tx.insert('names', { id: `${id}-n`, person_id: id, is_primary: 1, given, surname: 'Visser' })
  },
}

const rename: Command<{ id: string; given?: string; surname?: string }, void> = {
  type: 'name.update',
  label: () => 'Naam gewijzigd',
  run: ({ id, given, surname }, tx) => tx.update('names', `${id}-n`, { given, surname }),
}

const removePerson: Command<{ id: string }, void> = {
  type: 'person.delete',
  label: () => 'Persoon verwijderd',
  async run({ id }, tx) {
    await tx.delete('names', `${id}-n`)
    await tx.delete('persons', id)
  },
}

const removeName: Command<{ id: string }, void> = {
  type: 'name.delete',
  label: () => 'Naam verwijderd',
  run: ({ id }, tx) => tx.delete('names', `${id}-n`),
}

const addBirth: Command<{ personId: string; factId: string; placeId: string; placeName?: string }, void> = {
  type: 'fact.create',
  label: () => 'Geboorte toegevoegd',
  run({ personId, factId, placeId, placeName }, tx) {
    if (placeName) tx.insert('places', { id: placeId, name: placeName })
    tx.insert('facts', { id: factId, owner_type: 'person', owner_id: personId, type: 'BIRT', place_id: placeId, description: 'doopboek' })
  },
}

const renamePlace: Command<{ id: string; name: string }, void> = {
  type: 'place.update',
  label: () => 'Plaats gewijzigd',
  run: ({ id, name }, tx) => tx.update('places', id, { name }),
}

const addName: Command<{ id: string; nameId: string; given: string }, void> = {
  type: 'name.create',
  label: () => 'Naam toegevoegd',
  run: ({ id, nameId, given }, tx) => tx.insert('names', { id: nameId, person_id: id, is_primary: 0, given }),
}

async function run<A>(command: Command<A, void>, args: A): Promise<void> {
  await bus().execute(command, args)
}

async function goTo(id: string) {
  const counts = await switchBranch(tree.db, id)
  active = id
  return counts
}

async function fork(name: string): Promise<string> {
  const branch = await createBranch(tree.db, name)
  active = branch.id
  return branch.id
}

/** The data state without the key that names the active branch. */
async function dataState(db: TreeDb): Promise<Record<string, Row[]>> {
  const state = await treeState(db)
  state.meta = state.meta.filter((row) => row.key !== 'active_branch')
  return state
}

/** A new tree on which the branch's line is applied row by row from nothing. */
async function replayed(branchId: string): Promise<Record<string, Row[]>> {
  const branch = (await getBranch(tree.db, branchId))!
  const line = await tree.db.query<ChangeRow & Row>(
    "SELECT * FROM changes WHERE undone = 0 AND ((branch_id = 'main' AND seq <= ?) OR branch_id = ?) ORDER BY seq",
    [branchId === 'main' ? Number.MAX_SAFE_INTEGER : (branch.forkedAtSeq ?? 0), branchId],
  )
  const fresh = await engineTree(home)
  try {
    const statements = line.map(redoStatement).filter((statement): statement is Statement => statement !== null)
    if (statements.length > 0) await fresh.executeBatch(statements)
    return await dataState(fresh)
  } finally {
    await treeHost.close(fresh)
  }
}

async function expectIndexRebuilt(): Promise<void> {
  const kept = await indexEntries(tree.db)
  await tree.db.executeBatch(searchIndexRebuildStatements())
  expect(kept).toEqual(await indexEntries(tree.db))
}

describe('switching branches', () => {
  it('rewrites the data to each line as its own history replays it, with a rebuilt index', async () => {
    active = 'main'
    await run(addPerson, { id: 'p1', given: 'Jan' })
    await run(addBirth, { personId: 'p1', factId: 'f1', placeId: 'pl1', placeName: 'Sneek' })
    await run(addPerson, { id: 'p2', given: 'Piet' })
    await bus().undo()
    const hypothesis = await fork('Andere vader')
    await run(rename, { id: 'p1', given: 'Johannes' })
    await run(addPerson, { id: 'p3', given: 'Klaas' })
    await run(renamePlace, { id: 'pl1', name: 'Snits' })
    await run(addBirth, { personId: 'p3', factId: 'f3', placeId: 'pl2', placeName: 'Bolsward' })
    await run(removePerson, { id: 'p1' })
    expect(await goTo('main')).toEqual({ reverted: 8, applied: 0 })
    await run(addPerson, { id: 'p4', given: 'Sjoerd' })
    await run(addBirth, { personId: 'p4', factId: 'f4', placeId: 'pl1' })
    expect(await dataState(tree.db)).toEqual(await replayed('main'))
    await expectIndexRebuilt()

    expect(await goTo(hypothesis)).toEqual({ reverted: 3, applied: 8 })
    expect(await indexEntries(tree.db)).toContainEqual(expect.objectContaining({ content: expect.stringContaining('Snits') }))
    expect(await readActiveBranch(tree.db)).toBe(hypothesis)
    expect(await dataState(tree.db)).toEqual(await replayed(hypothesis))
    await expectIndexRebuilt()

    await goTo('main')
    expect(await dataState(tree.db)).toEqual(await replayed('main'))
    await expectIndexRebuilt()
  })

  it('refreshes only the touched entries in a tree larger than the switch, leaving the index a rebuild gives', async () => {
    const bystanders = Array.from({ length: 30 }, (_, i) => [
      { sql: 'INSERT INTO persons (id, created_at, updated_at) VALUES (?, ?, ?)', params: [`b${i}`, '2026-01-01', '2026-01-01'] },
      { sql: 'INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', params: [`b${i}-n`, `b${i}`, 'Omstander', `Nr${i}`] },
    ]).flat()
    await tree.db.executeBatch([...bystanders, ...searchIndexRebuildStatements()])
    active = 'main'
    await run(addPerson, { id: 'p1', given: 'Jan' })
    const hypothesis = await fork('Klein')
    await run(rename, { id: 'p1', given: 'Johannes' })
    await run(addBirth, { personId: 'p1', factId: 'f1', placeId: 'pl1', placeName: 'Sneek' })
    const batch = vi.spyOn(tree.db, 'executeBatch')
    await goTo('main')
    expect(batch.mock.calls[0][0].some((statement) => statement.sql === 'DELETE FROM search_index')).toBe(false)
    await expectIndexRebuilt()
    await goTo(hypothesis)
    await expectIndexRebuilt()
  })

  it('goes from one branch straight to another forked later, through the main rows between', async () => {
    active = 'main'
    await run(addPerson, { id: 'p1', given: 'Jan' })
    const early = await fork('Vroeg')
    await run(rename, { id: 'p1', given: 'Jannes' })
    await goTo('main')
    await run(addPerson, { id: 'p2', given: 'Piet' })
    const late = await fork('Laat')
    await run(rename, { id: 'p2', given: 'Pieter' })
    expect(await goTo(early)).toEqual({ reverted: 1 + 2, applied: 1 })
    expect(await dataState(tree.db)).toEqual(await replayed(early))
    expect(await goTo(late)).toEqual({ reverted: 1, applied: 3 })
    expect(await dataState(tree.db)).toEqual(await replayed(late))
  })

  it('finds where the lines part also when own rows lie before the fork point', async () => {
    active = 'main'
    await run(addPerson, { id: 'p1', given: 'Jan' })
    const hypothesis = await fork('Hernummerd')
    await run(rename, { id: 'p1', given: 'Johannes' })
    await goTo('main')
    await run(addPerson, { id: 'p2', given: 'Piet' })
    await tree.db.executeBatch([{ sql: 'UPDATE branches SET forked_at_seq = 3 WHERE id = ?', params: [hypothesis] }])
    expect(await goTo(hypothesis)).toEqual({ reverted: 2, applied: 1 })
    expect(await dataState(tree.db)).toEqual(await replayed(hypothesis))
  })

  it('writes nothing when the target is already active', async () => {
    const batch = vi.spyOn(tree.db, 'executeBatch')
    expect(await switchBranch(tree.db, 'main')).toEqual({ reverted: 0, applied: 0 })
    expect(batch).not.toHaveBeenCalled()
  })

  it('applies an inserted row over a row that holds its key', async () => {
    const hypothesis = await fork('Tak')
    await tree.db.executeBatch([
      changeRow({ branch: hypothesis, table: 'places', rowId: 'pl1', op: 'insert', after: { id: 'pl1', name: 'Sneek' } }),
    ])
    await goTo('main')
    await tree.db.executeBatch([{ sql: "INSERT INTO places (id, name) VALUES ('pl1', 'Bolsward')" }])
    await goTo(hypothesis)
    expect(await tree.db.query('SELECT name FROM places')).toEqual([{ name: 'Sneek' }])
  })

  it.each([
    ['an unknown branch', async () => switchBranch(tree.db, 'nope'), 'unknown'],
    [
      'a discarded branch',
      async () => {
        const id = await fork('Weg')
        await discardBranch(tree.db, id)
        return switchBranch(tree.db, id)
      },
      'not_open',
    ],
    [
      'an import between the lines',
      async () => {
        const id = await fork('Import')
        await tree.db.executeBatch([changeRow({ branch: id, table: 'meta', rowId: 'bulk:1', op: 'bulk' })])
        return switchBranch(tree.db, 'main')
      },
      'bulk',
    ],
    [
      'a main line the hub has not settled',
      async () => {
        const id = await fork('Hub')
        await switchBranch(tree.db, 'main')
        await linkToHub(tree.db)
        await tree.db.executeBatch([
          { ...changeRow({ table: 'persons', rowId: 'p9', op: 'insert', after: personRow('p9') }) },
          { sql: "UPDATE changes SET sync_state = 'pending'" },
        ])
        return switchBranch(tree.db, id)
      },
      'unsynced',
    ],
  ])('refuses %s', async (_case, attempt, code) => {
    await expect(attempt()).rejects.toMatchObject({ name: 'BranchError', code })
  })

  it('leaves data, index and active branch as they were when a statement fails midway', async () => {
    active = 'main'
    await run(addPerson, { id: 'p1', given: 'Jan' })
    const hypothesis = await fork('Kapot')
    await run(addPerson, { id: 'p2', given: 'Piet' })
    await tree.db.executeBatch([
      changeRow({ branch: hypothesis, table: 'places', rowId: 'x', op: 'insert', after: { id: 'x', no_such_column: 1 } }),
    ])
    await run(rename, { id: 'p2', given: 'Pieter' })
    await goTo('main')
    const before = { state: await treeState(tree.db), index: await indexEntries(tree.db) }
    await expect(switchBranch(tree.db, hypothesis)).rejects.toThrow(/no_such_column/)
    expect(await readActiveBranch(tree.db)).toBe('main')
    expect({ state: await treeState(tree.db), index: await indexEntries(tree.db) }).toEqual(before)
  })
})

describe('creating, discarding and reviewing', () => {
  it('forks from the end of the whole log and refuses blank names and forks from a branch', async () => {
    await tree.db.executeBatch([changeRow({ branch: 'other', table: 'persons', rowId: 'p1', op: 'insert', after: personRow('p1') })])
    await expect(createBranch(tree.db, '   ')).rejects.toMatchObject({ code: 'name' })
    const made = await createBranch(tree.db, '  Hypothese  ', { note: 'n', now: '2099-12-16T10:00:00.000Z' })
    expect(made).toMatchObject({ name: 'Hypothese', parentId: 'main', forkedAtSeq: 1, note: 'n', status: 'open', shared: false })
    expect(await readActiveBranch(tree.db)).toBe(made.id)
    await expect(createBranch(tree.db, 'Nog een')).rejects.toBeInstanceOf(BranchError)
    expect((await listBranches(tree.db)).map((branch) => branch.id)).toEqual(['main', made.id])
  })

  it('discards the active branch by going back to the main line, and another one without switching', async () => {
    const first = await fork('Een')
    await goTo('main')
    const second = await fork('Twee')
    await discardBranch(tree.db, first)
    expect(await readActiveBranch(tree.db)).toBe(second)
    await discardBranch(tree.db, second)
    expect(await readActiveBranch(tree.db)).toBe('main')
    expect((await listBranches(tree.db)).map((branch) => branch.status)).toEqual(['open', 'discarded', 'discarded'])
    await expect(discardBranch(tree.db, 'main')).rejects.toMatchObject({ code: 'is_main' })
  })

  it('puts a branch up for review and back', async () => {
    const id = await fork('Review')
    expect((await setBranchReview(tree.db, id, true)).status).toBe('review')
    expect((await setBranchReview(tree.db, id, false)).status).toBe('open')
    await expect(setBranchReview(tree.db, 'main', true)).rejects.toMatchObject({ code: 'is_main' })
  })
})

describe('merging into the main line', () => {
  /** Main and a branch that both changed p1's given name; p2 deleted on main and renamed on the branch; p3's name the reverse. */
  async function divergedTree(): Promise<string> {
    active = 'main'
    await run(addPerson, { id: 'p1', given: 'Jan' })
    await run(addPerson, { id: 'p2', given: 'Piet' })
    await run(addPerson, { id: 'p3', given: 'Klaas' })
    const hypothesis = await fork('Hypothese')
    await run(rename, { id: 'p1', given: 'Johannes', surname: 'de Vries' })
    await run(rename, { id: 'p2', given: 'Pieter' })
    await run(removeName, { id: 'p3' })
    await run(addPerson, { id: 'p4', given: 'Sjoerd' })
    await goTo('main')
    await run(rename, { id: 'p1', given: 'Jannes' })
    await run(removePerson, { id: 'p2' })
    await run(rename, { id: 'p3', given: 'Nicolaas' })
    return hypothesis
  }

  async function merge(id: string, choices: MergeChoices = {}) {
    const answer = await mergeBranch(tree.db, bus(), id, choices, { onMainActive: () => (active = 'main') })
    return answer.result
  }

  const given = async (id: string) =>
    (await tree.db.query<{ given: string }>('SELECT given FROM names WHERE person_id = ?', [id]))[0]?.given ?? null

  it('lists the conflicts of each kind', async () => {
    const id = await divergedTree()
    const conflicts = await branchConflicts(tree.db, id)
    expect(conflicts.map(({ key, kind, personId, mainValue, branchValue }) => ({ key, kind, personId, mainValue, branchValue }))).toEqual([
      { key: 'names|p1-n|given', kind: 'both_changed', personId: 'p1', mainValue: 'Jannes', branchValue: 'Johannes' },
      { key: 'names|p2-n|*', kind: 'deleted_in_main', personId: null, mainValue: null, branchValue: { given: 'Pieter' } },
      { key: 'names|p3-n|*', kind: 'deleted_in_branch', personId: 'p3', mainValue: 'given: Nicolaas', branchValue: null },
    ])
  })

  it('keeps the main line with the default choices and applies what does not conflict', async () => {
    const id = await divergedTree()
    await goTo(id)
    const result = await merge(id)
    expect(await readActiveBranch(tree.db)).toBe('main')
    expect([await given('p1'), await given('p2'), await given('p3'), await given('p4')]).toEqual(['Jannes', null, 'Nicolaas', 'Sjoerd'])
    expect(await tree.db.query("SELECT surname FROM names WHERE id = 'p1-n'")).toEqual([{ surname: 'de Vries' }])
    expect(result.skipped).toBeGreaterThan(0)
    expect((await getBranch(tree.db, id))!.status).toBe('merged')
    expect((await listSnapshots(tree.db)).map((snapshot) => [snapshot.kind, snapshot.label])).toContainEqual([
      'pre_merge',
      'Vóór samenvoegen van "Hypothese"',
    ])
  })

  it('applies the branch value or the branch delete where the branch is chosen; one undo takes it all back', async () => {
    const id = await divergedTree()
    const before = await dataState(tree.db)
    await merge(id, { 'names|p1-n|given': 'branch', 'names|p3-n|*': 'branch', 'names|p2-n|*': 'branch' })
    expect([await given('p1'), await given('p2'), await given('p3')]).toEqual(['Johannes', null, null])
    await bus().undo()
    expect(await dataState(tree.db)).toEqual(before)
    expect((await getBranch(tree.db, id))!.status).toBe('open')
    await expectIndexRebuilt()
  })

  it('leaves the tree exactly as it was when the command fails after the switch', async () => {
    const id = await divergedTree()
    await goTo(id)
    const before = { state: await treeState(tree.db), index: await indexEntries(tree.db), snapshots: await listSnapshots(tree.db) }
    const send = tree.db.executeBatch.bind(tree.db)
    vi.spyOn(tree.db, 'executeBatch').mockImplementation((statements) =>
      statements.some((statement) => statement.params?.includes('branch.merge')) ? Promise.reject(new Error('disk full')) : send(statements),
    )
    let restoredTo: string | null = null
    await expect(
      mergeBranch(tree.db, bus(), id, {}, { onMainActive: () => (active = 'main'), onRestored: (branch) => (restoredTo = branch) }),
    ).rejects.toThrow('disk full')
    expect(restoredTo).toBe(id)
    expect(await readActiveBranch(tree.db)).toBe(id)
    expect({ state: await treeState(tree.db), index: await indexEntries(tree.db), snapshots: await listSnapshots(tree.db) }).toEqual(before)
    expect((await getBranch(tree.db, id))!.status).toBe('open')
  })

  it('keeps a row the branch deleted while rows the merge keeps still hang on it, so nothing goes unlogged', async () => {
    active = 'main'
    await run(addPerson, { id: 'p3', given: 'Klaas' })
    await run(addPerson, { id: 'p5', given: 'Sjoerd' })
    const id = await fork('Weg met hen')
    await run(removePerson, { id: 'p3' })
    await run(removePerson, { id: 'p5' })
    await goTo('main')
    await run(rename, { id: 'p3', given: 'Nicolaas' })
    await run(addName, { id: 'p5', nameId: 'p5-roep', given: 'Sjoerdje' })
    const before = await dataState(tree.db)
    const logged = (await tree.db.query('SELECT COUNT(*) AS n FROM changes'))[0].n as number
    await merge(id)
    expect(await tree.db.query('SELECT id FROM persons ORDER BY id')).toEqual([{ id: 'p3' }, { id: 'p5' }])
    expect(await tree.db.query('SELECT id, given FROM names ORDER BY id')).toEqual([
      { id: 'p3-n', given: 'Nicolaas' },
      { id: 'p5-roep', given: 'Sjoerdje' },
    ])
    const mergeRows = await tree.db.query<{ table_name: string; row_id: string; op: string }>(
      'SELECT table_name, row_id, op FROM changes WHERE seq > ? ORDER BY seq',
      [logged],
    )
    expect(mergeRows).toEqual([
      { table_name: 'names', row_id: 'p5-n', op: 'delete' },
      { table_name: 'branches', row_id: id, op: 'update' },
    ])
    await bus().undo()
    expect(await dataState(tree.db)).toEqual(before)
  })

  it('refuses the main line and branches no longer open', async () => {
    const id = await fork('Weg')
    await discardBranch(tree.db, id)
    active = 'main'
    await expect(merge('main')).rejects.toMatchObject({ code: 'is_main' })
    await expect(merge(id)).rejects.toMatchObject({ code: 'not_open' })
  })
})
