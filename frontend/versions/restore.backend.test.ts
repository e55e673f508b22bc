import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { createPlace } from '@/records/places/commands'
import { addParent } from '@/records/relationships/commands/addParent'
import { createRelationship } from '@/records/relationships/commands/createRelationship'
import { createFact } from '@/records/facts/commands/createFact'
import { createPerson, removePerson, updateName, updatePersonFields } from '@/records/persons/commands'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { changeRow } from '@/tree/testing/backendTrees'
import type { Command } from './command'
import { CommandBus } from './CommandBus'
import { diffChanges, newestSeq, type DiffLine } from './diff'
import { countChangesAfter, historyRestoreCommand, restoreFieldCommand, type Moment } from './restore'
import { createSnapshot } from './snapshots'
import { everyTable, useEngineTreePerTest } from './testing/engineTrees'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let clock = 0
const bus = () => new CommandBus(tree.db, createTreeEvents(), { now: () => new Date(Date.UTC(2026, 0, 1, 0, 0, clock++)).toISOString() })

async function run<A, R>(command: Command<A, R>, args: A) {
  return bus().execute(command, args)
}

async function moment(label: string): Promise<Moment> {
  const snapshot = await createSnapshot(tree.db, { label, kind: 'manual' })
  return { label, last_seq: snapshot!.last_seq, branch_id: 'main' }
}

async function buildFamily(): Promise<void> {
  await run(createPerson, { id: 'jan', sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
  await run(createPerson, { id: 'marie', sex: 'F', name: { given: 'Marie', surname: 'Bakker' } })
  await run(createRelationship, { person1Id: 'jan', person2Id: 'marie' })
}

describe('restoring the tree to a moment', () => {
  it('gives every table exactly as it was at the snapshot, and one undo gives back now exactly', async () => {
    await buildFamily()
    const snapshot = await moment('Voor de kinderen')
    const atSnapshot = await everyTable(tree.db)
    await run(createPerson, { id: 'kees', name: { given: 'Kees', surname: 'Visser' } })
    await run(addParent, { childId: 'kees', parentId: 'jan' })
    await run(createFact, { ownerType: 'person', ownerId: 'kees', type: 'BIRT', description: 'thuis' })
    await run(updatePersonFields, { id: 'jan', living: false })
    const [name] = await tree.db.query("SELECT id FROM names WHERE person_id = 'marie'")
    await run(updateName, { id: String(name.id), patch: { surname: 'de Bakker' } })
    await run(removePerson, { id: 'marie' })
    await run(createPlace, { name: 'Hoorn' })
    const now = await everyTable(tree.db)
    const expected = await countChangesAfter(tree.db, snapshot.last_seq)

    const answer = await run(historyRestoreCommand(snapshot), undefined)
    expect(answer.result).toEqual({ reverted: expected })
    expect(await everyTable(tree.db)).toEqual(atSnapshot)
    const [logged] = await tree.db.query('SELECT command_type, command_label FROM changes ORDER BY seq DESC LIMIT 1')
    expect(logged).toEqual({ command_type: 'history.restore', command_label: 'Hersteld naar "Voor de kinderen"' })

    await bus().undo()
    expect(await everyTable(tree.db)).toEqual(now)
  })

  it('takes back nothing from the newest moment, and reaches an older moment after an earlier restore', async () => {
    await buildFamily()
    const older = await moment('Ouder')
    const olderState = await everyTable(tree.db)
    await run(updatePersonFields, { id: 'jan', sex: 'U' })
    const later = await moment('Later')
    await run(updatePersonFields, { id: 'marie', sex: 'U' })
    const before = await newestSeq(tree.db)
    expect(await run(historyRestoreCommand({ ...later, last_seq: before }), undefined)).toMatchObject({ result: { reverted: 0 }, changeCount: 0 })
    expect(await newestSeq(tree.db)).toBe(before)
    await run(historyRestoreCommand(later), undefined)
    await run(historyRestoreCommand(older), undefined)
    expect(await everyTable(tree.db)).toEqual(olderState)
  })

  it('refuses to cross an import and writes nothing', async () => {
    await buildFamily()
    const start = await moment('Start')
    await tree.db.executeBatch([changeRow({ table: 'meta', rowId: 'bulk:x', op: 'bulk' })])
    await run(updatePersonFields, { id: 'jan', sex: 'U' })
    const seq = await newestSeq(tree.db)
    await expect(run(historyRestoreCommand(start), undefined)).rejects.toThrow(
      'a GEDCOM import lies in between: restore the safety copy made before it instead',
    )
    expect(await newestSeq(tree.db)).toBe(seq)
  })
})

async function linesSince(from: number): Promise<DiffLine[]> {
  return diffChanges(tree.db, from, await newestSeq(tree.db))
}

describe('restoring one line of a difference', () => {
  it('puts one field back, updated_at included, and records nothing when the row is gone', async () => {
    await buildFamily()
    const start = await newestSeq(tree.db)
    await run(updatePersonFields, { id: 'jan', sex: 'U', living: true })
    const sex = (await linesSince(start)).find((line) => line.field === 'sex')!
    const answer = await run(restoreFieldCommand(sex), undefined)
    expect(answer.result).toBe(true)
    const [jan] = await tree.db.query("SELECT sex, living FROM persons WHERE id = 'jan'")
    expect(jan).toEqual({ sex: 'M', living: 1 })
    const [label] = await tree.db.query('SELECT command_label FROM changes ORDER BY seq DESC LIMIT 1')
    expect(label.command_label).toBe('Veld sex hersteld')
    const lines = await linesSince(start)
    expect(lines.map((line) => line.field).sort()).toEqual(['living', 'updated_at'])
    await run(restoreFieldCommand(lines.find((line) => line.field === 'updated_at')!), undefined)
    expect((await linesSince(start)).map((line) => line.field)).toEqual(['living'])

    await run(removePerson, { id: 'jan' })
    const seq = await newestSeq(tree.db)
    expect(await run(restoreFieldCommand({ ...sex, kind: 'update' }), undefined)).toMatchObject({ result: false, changeCount: 0 })
    expect(await newestSeq(tree.db)).toBe(seq)
  })

  it('removes a row added since together with its dependants, each logged, and one undo brings all back', async () => {
    await buildFamily()
    const start = await newestSeq(tree.db)
    await run(createPerson, { id: 'kees', name: { given: 'Kees' } })
    await run(addParent, { childId: 'kees', parentId: 'jan' })
    await run(createRelationship, { person1Id: 'kees', person2Id: 'marie' })
    const now = await everyTable(tree.db)
    const added = (await linesSince(start)).find((line) => line.table === 'persons' && line.rowId === 'kees')!
    const answer = await run(restoreFieldCommand(added), undefined)
    expect(answer.result).toBe(true)
    const logged = await tree.db.query('SELECT table_name, op FROM changes WHERE command_type = ? ORDER BY seq', ['history.restoreField'])
    expect(logged).toEqual([
      { table_name: 'names', op: 'delete' },
      { table_name: 'parent_child', op: 'delete' },
      { table_name: 'relationships', op: 'update' },
      { table_name: 'persons', op: 'delete' },
    ])
    expect(await tree.db.query("SELECT person1_id, person2_id FROM relationships WHERE person2_id = 'marie' AND person1_id IS NULL")).toHaveLength(1)
    await bus().undo()
    expect(await everyTable(tree.db)).toEqual(now)
  })

  it('brings a removed row back with the rows removed with it, and refuses a row whose parent is gone', async () => {
    await buildFamily()
    await run(createPerson, { id: 'kees', name: { given: 'Kees' } })
    await run(addParent, { childId: 'kees', parentId: 'jan' })
    const start = await newestSeq(tree.db)
    const before = await everyTable(tree.db)
    await run(removePerson, { id: 'kees' })
    const lines = await linesSince(start)
    const person = lines.find((line) => line.table === 'persons')!
    const name = lines.find((line) => line.table === 'names')!
    await expect(run(restoreFieldCommand(name, lines), undefined)).rejects.toThrow(
      `names ${name.rowId} cannot be restored: the persons row kees it refers to is gone; restore that first`,
    )
    expect((await run(restoreFieldCommand(person, lines), undefined)).result).toBe(true)
    const [label] = await tree.db.query('SELECT command_label FROM changes ORDER BY seq DESC LIMIT 1')
    expect(label.command_label).toBe('Rij hersteld')
    const after = await everyTable(tree.db)
    expect(after.persons).toEqual(before.persons)
    expect(after.names).toEqual(before.names)
    expect(after.parent_child).toEqual(before.parent_child)
    expect(await run(restoreFieldCommand(person, lines), undefined)).toMatchObject({ result: false, changeCount: 0 })
  })

  it('refuses to remove a person that facts still hang on, and brings removed facts back with their person', async () => {
    await buildFamily()
    const start = await newestSeq(tree.db)
    await run(createPerson, { id: 'kees', name: { given: 'Kees' } })
    await run(createFact, { ownerType: 'person', ownerId: 'kees', type: 'OCCU', description: 'bakker' })
    const added = (await linesSince(start)).find((line) => line.table === 'persons')!
    await expect(run(restoreFieldCommand(added), undefined)).rejects.toThrow(
      'persons kees cannot be removed on its own: 1 row(s) of facts still hang on it; restore those first',
    )
    const before = await everyTable(tree.db)
    const removedFrom = await newestSeq(tree.db)
    await run(removePerson, { id: 'kees' })
    const lines = await linesSince(removedFrom)
    await run(restoreFieldCommand(lines.find((line) => line.table === 'persons')!, lines), undefined)
    const after = await everyTable(tree.db)
    expect([after.persons, after.names, after.facts]).toEqual([before.persons, before.names, before.facts])
  })

  it('refuses to remove a row that other rows keep referring to', async () => {
    const start = await newestSeq(tree.db)
    const holland = (await run(createPlace, { name: 'Noord-Holland' })).result
    await run(createPlace, { name: 'Hoorn', parentId: holland })
    const added = (await linesSince(start)).find((line) => line.rowId === holland)!
    await expect(run(restoreFieldCommand(added), undefined)).rejects.toThrow(
      `places ${holland} cannot be removed: 1 row(s) of places still refer to it`,
    )
  })
})
