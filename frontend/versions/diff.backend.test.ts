import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { addParent } from '@/records/relationships/commands/addParent'
import { createRelationship } from '@/records/relationships/commands/createRelationship'
import { createPerson, removePerson, updateName, updatePersonFields } from '@/records/persons/commands'
import { changeRow } from '@/tree/testing/backendTrees'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Command } from './command'
import { CommandBus } from './CommandBus'
import { diffChanges, groupDiffByPerson, newestSeq, personOfRow } from './diff'
import { listHistory } from './historyList'
import { useEngineTreePerTest } from './testing/engineTrees'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

function bus(): CommandBus {
  return new CommandBus(tree.db, createTreeEvents())
}

async function run<A, R>(command: Command<A, R>, args: A): Promise<R> {
  return (await bus().execute(command, args)).result
}

const seqNow = () => newestSeq(tree.db)

describe('personOfRow', () => {
  it.each([
    ['persons', { id: 'p1' }, 'p1'],
    ['names', { person_id: 'p1' }, 'p1'],
    ['group_members', { group_id: 'g', person_id: 'p1' }, 'p1'],
    ['parent_child', { child_id: 'p1', parent_id: 'p2' }, 'p1'],
    ['facts', { owner_type: 'person', owner_id: 'p1' }, 'p1'],
    ['facts', { owner_type: 'relationship', owner_id: 'r1' }, null],
    ['places', { id: 'pl1' }, null],
    ['names', { person_id: 7 }, null],
  ])('%s %j belongs to %s', (table, values, person) => {
    expect(personOfRow(table, values)).toBe(person)
  })
})

describe('the difference between two moments', () => {
  it('gives a field line with the earliest before and latest after, and none for a column changed back', async () => {
    await run(createPerson, { id: 'p1', sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
    const start = await seqNow()
    await run(updatePersonFields, { id: 'p1', sex: 'F' })
    await run(updatePersonFields, { id: 'p1', sex: 'U', living: true })
    await run(updatePersonFields, { id: 'p1', living: null })
    const lines = await diffChanges(tree.db, start, await seqNow())
    const sex = lines.find((line) => line.field === 'sex')
    expect(sex).toMatchObject({ table: 'persons', rowId: 'p1', personId: 'p1', kind: 'update', before: 'M', after: 'U' })
    expect(lines.map((line) => line.field).sort()).toEqual(['sex', 'updated_at'])
    expect(await diffChanges(tree.db, await seqNow(), start)).toEqual([])
    expect(await diffChanges(tree.db, start, start)).toEqual([])
  })

  it('lists new rows as inserts, gone rows as deletes, and nothing for a row added and removed in between', async () => {
    await run(createPerson, { id: 'gone', name: { given: 'Piet' } })
    const start = await seqNow()
    await run(removePerson, { id: 'gone' })
    await run(createPerson, { id: 'new', name: { given: 'Klaas' } })
    await run(createPerson, { id: 'brief', name: { given: 'Kort' } })
    await run(removePerson, { id: 'brief' })
    const lines = await diffChanges(tree.db, start, await seqNow())
    expect(lines.every((line) => line.personId !== 'brief')).toBe(true)
    const person = (id: string) => lines.find((line) => line.table === 'persons' && line.rowId === id)
    expect(person('gone')).toMatchObject({ kind: 'delete', after: null, before: { id: 'gone', sex: 'U' } })
    expect(person('new')).toMatchObject({ kind: 'insert', before: null, after: { id: 'new' } })
    expect([...groupDiffByPerson(lines).keys()]).toEqual(['gone', 'new'])
  })

  it('turns a row deleted and made again under its key into field lines', async () => {
    await tree.db.executeBatch([
      changeRow({ table: 'places', rowId: 'pl1', op: 'insert', after: { id: 'pl1', name: 'Hoorn' } }),
      changeRow({ table: 'places', rowId: 'pl1', op: 'delete', before: { id: 'pl1', name: 'Hoorn' } }),
      changeRow({ table: 'places', rowId: 'pl1', op: 'insert', after: { id: 'pl1', name: 'Enkhuizen' } }),
    ])
    expect(await diffChanges(tree.db, 1, 3)).toEqual([
      { table: 'places', rowId: 'pl1', personId: null, kind: 'update', field: 'name', before: 'Hoorn', after: 'Enkhuizen' },
    ])
  })

  it('leaves out undone commands and bulk rows, and compares strictly', async () => {
    await tree.db.executeBatch([
      changeRow({ table: 'places', rowId: 'pl1', op: 'update', before: { id: 'pl1', level: 1 }, after: { id: 'pl1', level: '1' } }),
      changeRow({ table: 'places', rowId: 'pl2', op: 'update', before: { id: 'pl2', name: 'A' }, after: { id: 'pl2', name: 'B' } }),
      changeRow({ table: 'meta', rowId: 'bulk:x', op: 'bulk' }),
      { sql: 'UPDATE changes SET undone = 1 WHERE row_id = ?', params: ['pl2'] },
    ])
    expect(await diffChanges(tree.db, 0, 3)).toEqual([
      { table: 'places', rowId: 'pl1', personId: null, kind: 'update', field: 'level', before: 1, after: '1' },
    ])
  })

  it('finds the person of a name whose images lack it through the row as it stands, else none', async () => {
    await run(createPerson, { id: 'p1', name: { given: 'Jan' } })
    const [name] = await tree.db.query('SELECT id FROM names WHERE person_id = ?', ['p1'])
    const start = await seqNow()
    await run(updateName, { id: String(name.id), patch: { given: 'Johannes' } })
    await run(createRelationship, { person1Id: 'p1' })
    const lines = await diffChanges(tree.db, start, await seqNow())
    expect(lines.find((line) => line.field === 'given')).toMatchObject({ personId: 'p1', before: 'Jan', after: 'Johannes' })
    expect(lines.find((line) => line.table === 'relationships')?.personId).toBeNull()
    await tree.db.executeBatch([{ sql: 'DELETE FROM names WHERE id = ?', params: [name.id] }])
    expect((await diffChanges(tree.db, start, await seqNow())).find((line) => line.field === 'given')?.personId).toBeNull()
  })
})

describe('the history list', () => {
  it('gives one entry per command, newest first, with its rows counted and undone flagged', async () => {
    await run(createPerson, { id: 'p1', name: { given: 'Jan' } })
    await run(updatePersonFields, { id: 'p1', sex: 'M' })
    await bus().undo()
    const entries = await listHistory(tree.db)
    expect(entries.map((entry) => [entry.type, entry.label, entry.changeCount, entry.undone])).toEqual([
      ['person.updateFields', 'Persoonsgegevens gewijzigd (sex)', 1, true],
      ['person.create', 'Persoon toegevoegd: Jan', 2, false],
    ])
    expect(entries[1]).toMatchObject({ firstSeq: 1, lastSeq: 2 })
    expect(await listHistory(tree.db, { branchId: 'other' })).toEqual([])
  })

  it('filtered to a person also finds commands that only mention the person in an image', async () => {
    await run(createPerson, { id: 'p1', name: { given: 'Jan' } })
    await run(createPerson, { id: 'p2', name: { given: 'Marie' } })
    await run(createPerson, { id: 'p3', name: { given: 'Kees' } })
    await run(createRelationship, { person1Id: 'p1', person2Id: 'p2' })
    await run(addParent, { childId: 'p3', parentId: 'p1' })
    const labels = (await listHistory(tree.db, { personId: 'p1' })).map((entry) => entry.label)
    expect(labels).toEqual(['Ouder gekoppeld', 'Partner gekoppeld', 'Persoon toegevoegd: Jan'])
    expect((await listHistory(tree.db, { personId: 'p%' })).length).toBe(0)
  })

  it('keeps the newest commands up to the limit, and lists an import as one entry', async () => {
    await tree.db.executeBatch([
      ...Array.from({ length: 600 }, (_, index) => changeRow({ table: 'places', rowId: `pl${index}`, op: 'insert', after: { id: `pl${index}` } })),
      changeRow({ table: 'meta', rowId: 'bulk:x', op: 'bulk' }),
    ])
    const entries = await listHistory(tree.db)
    expect(entries.length).toBe(500)
    expect(entries[0]).toMatchObject({ lastSeq: 601, changeCount: 1 })
    expect(entries.at(-1)!.lastSeq).toBe(102)
    expect((await listHistory(tree.db, { limit: 3 })).length).toBe(3)
  })

  it('reaches past a command of many rows to the ones before it', async () => {
    await run(createPerson, { id: 'p1', name: { given: 'Jan' } })
    const many: Command<void, void> = {
      type: 'place.bulkCreate',
      label: () => 'Plaatsen toegevoegd',
      run: (_args, tx) => {
        for (let index = 0; index < 40; index++) tx.insert('places', { id: `pl${index}`, name: `Plaats ${index}` })
      },
    }
    await run(many, undefined)
    expect((await listHistory(tree.db, { limit: 2 })).map((entry) => [entry.label, entry.changeCount])).toEqual([
      ['Plaatsen toegevoegd', 40],
      ['Persoon toegevoegd: Jan', 2],
    ])
  })
})
