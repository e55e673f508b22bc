import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { splitNameText } from '@/records/names'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { changeRows, engineTree, treeState } from '@/versions/testing/engineTrees'
import { addName, createPerson, removeName, setPrimaryName, updateName, updatePersonFields } from '.'

const { home } = useBackend()

let db: TreeDb
let bus: CommandBus
beforeEach(async () => {
  setActivePinia(createPinia())
  db = await engineTree(home)
  bus = new CommandBus(db, createTreeEvents())
})
afterEach(() => treeHost.close(db))

const labels = async () => [...new Set((await changeRows(db)).map((row) => row.command_label))]
const names = (personId: string) =>
  db.query('SELECT given, prefix, surname, is_primary, sort_order FROM names WHERE person_id = ? ORDER BY sort_order', [personId])

describe('a person and its names', () => {
  it('are three commands to create, rename and give a second primary name, and three undos restore the tree exactly', async () => {
    const start = await treeState(db)
    const { result: personId } = await bus.execute(createPerson, { sex: 'M', name: splitNameText('Jan de Vries') })
    const [{ id: firstName }] = await db.query('SELECT id FROM names WHERE person_id = ?', [personId])
    await bus.execute(updateName, { id: String(firstName), patch: { given: ' Johannes ' } })
    await bus.execute(addName, { personId, name: { given: 'Jan', surname: 'Friese', type: 'aka' }, makePrimary: true })
    expect(await labels()).toEqual([
      'Persoon toegevoegd: Jan de Vries',
      'Naam gewijzigd: Jan de Vries → Johannes de Vries',
      'Naam toegevoegd: Jan Friese',
    ])
    expect(await names(personId)).toEqual([
      { given: 'Johannes', prefix: 'de', surname: 'Vries', is_primary: 0, sort_order: 0 },
      { given: 'Jan', prefix: null, surname: 'Friese', is_primary: 1, sort_order: 1 },
    ])
    for (let i = 0; i < 3; i++) await bus.undo()
    expect(await treeState(db)).toEqual(start)
  })

  it.each([
    ['all parts blank', { given: '  ', surname: '' }, 'Persoon toegevoegd', 0],
    ['only a nickname', { nickname: 'Sjors' }, 'Persoon toegevoegd', 0],
    ['only a title', { title: 'mr.' }, 'Persoon toegevoegd', 1],
  ])('stores a person created with %s, labelled without a name', async (_case, name, label, nameRows) => {
    const { result } = await bus.execute(createPerson, { name })
    expect(await labels()).toEqual([label])
    expect(await names(result)).toHaveLength(nameRows)
  })

  it('logs nothing for fields that stand as given, yet names them', async () => {
    const { result: id } = await bus.execute(createPerson, { living: false })
    const answer = await bus.execute(updatePersonFields, { id, sex: 'U', living: false, excludeFromChecks: false })
    expect(answer).toMatchObject({ result: ['sex', 'living', 'exclude_from_checks'], changeCount: 0 })
    await bus.execute(updatePersonFields, { id, living: null, stillborn: true })
    expect(await labels()).toEqual(['Persoon toegevoegd', 'Persoonsgegevens gewijzigd (living, stillborn)'])
  })

  it('makes the first name primary whatever is asked, and a later one only when asked', async () => {
    const { result: personId } = await bus.execute(createPerson, {})
    await bus.execute(addName, { personId, name: { given: 'Anna' }, makePrimary: false })
    await bus.execute(addName, { personId, name: { given: 'Antje' } })
    expect((await names(personId)).map((n) => [n.given, n.is_primary, n.sort_order])).toEqual([
      ['Anna', 1, 0],
      ['Antje', 0, 1],
    ])
  })

  it('moves the primary mark without moving positions', async () => {
    const { result: personId } = await bus.execute(createPerson, { name: { given: 'Anna' } })
    const { result: second } = await bus.execute(addName, { personId, name: { given: 'Antje' } })
    await bus.execute(setPrimaryName, { id: second })
    expect((await names(personId)).map((n) => [n.given, n.is_primary])).toEqual([
      ['Anna', 0],
      ['Antje', 1],
    ])
    await expect(bus.execute(setPrimaryName, { id: 'gone' })).rejects.toThrow('name gone does not exist')
  })

  it('promotes the next name when the primary one is removed, with its citations, notes and extensions first', async () => {
    const { result: personId } = await bus.execute(createPerson, { name: { given: 'Anna', surname: 'Visser' } })
    const [{ id: first }] = await db.query('SELECT id FROM names WHERE person_id = ?', [personId])
    await bus.execute(addName, { personId, name: { given: 'Antje' } })
    await db.executeBatch([
      { sql: "INSERT INTO sources (id, title, created_at, updated_at) VALUES ('s1', 'Doopboek', 'c', 'u')" },
      { sql: "INSERT INTO citations (id, source_id, target_type, target_id) VALUES ('c1', 's1', 'name', ?)", params: [first] },
      { sql: "INSERT INTO notes (id, target_type, target_id, text, created_at, updated_at) VALUES ('no1', 'name', ?, 'x', 'c', 'u')", params: [first] },
      { sql: "INSERT INTO notes (id, target_type, target_id, text, created_at, updated_at) VALUES ('no2', 'citation', 'c1', 'y', 'c', 'u')" },
      { sql: "INSERT INTO extensions (id, target_type, target_id, tag, raw_lines) VALUES ('x1', 'name', ?, '_AKA', '2 _AKA x')", params: [first] },
    ])
    const before = await treeState(db)
    await bus.execute(removeName, { id: String(first) })
    expect((await changeRows(db)).slice(-6).map((row) => [row.table_name, row.row_id, row.op])).toEqual([
      ['notes', 'no2', 'delete'],
      ['citations', 'c1', 'delete'],
      ['notes', 'no1', 'delete'],
      ['extensions', 'x1', 'delete'],
      ['names', first, 'delete'],
      ['names', expect.any(String), 'update'],
    ])
    expect((await labels()).at(-1)).toBe('Naam verwijderd: Anna Visser')
    expect((await names(personId)).map((n) => [n.given, n.is_primary])).toEqual([['Antje', 1]])
    await bus.undo()
    expect(await treeState(db)).toEqual(before)
  })

  it('labels a change outside the display name plainly', async () => {
    const { result: personId } = await bus.execute(createPerson, { name: { given: 'Anna' } })
    const [{ id }] = await db.query('SELECT id FROM names WHERE person_id = ?', [personId])
    await bus.execute(updateName, { id: String(id), patch: { nickname: 'Ans', type: 'aka', certainty: 2 } })
    expect((await labels()).at(-1)).toBe('Naam gewijzigd')
  })
})

// The handle as the bus sees it, noting each round trip: a read by the table it reads, or a batch.
function noteTrips(db: TreeDb, trips: string[]): TreeDb {
  const noted = Object.create(db) as TreeDb
  noted.query = <T extends Row = Row>(sql: string, params?: SqlValue[]) => {
    trips.push(`read ${/ FROM (\w+)/.exec(sql)?.[1]}`)
    return db.query<T>(sql, params)
  }
  noted.executeBatch = (statements: readonly Statement[]) => {
    trips.push('batch')
    return db.executeBatch(statements)
  }
  return noted
}

describe('one name edit', () => {
  it('reads the name once, beside the hub keys, and writes in one batch', async () => {
    const trips: string[] = []
    const notedBus = new CommandBus(noteTrips(db, trips), createTreeEvents())
    const { result: personId } = await notedBus.execute(createPerson, { name: { given: 'Anna' } })
    const [{ id }] = await db.query('SELECT id FROM names WHERE person_id = ?', [personId])
    trips.length = 0
    await notedBus.execute(updateName, { id: String(id), patch: { given: 'Antje' } })
    expect(trips).toEqual(['read meta', 'read names', 'batch'])
  })
})
