import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { seedStatements } from '@/tree/seed/seedStatements'
import { CommandBus } from '@/versions/CommandBus'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import {
  addPersonReligion,
  createInstitution,
  createReligion,
  deleteInstitution,
  removePersonReligion,
  updateInstitution,
  updatePersonReligion,
} from './commands'
import { getPersonReligions, listInstitutions, listReligions } from './queries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const bus = () => new CommandBus(tree.db, createTreeEvents())

describe('institutions', () => {
  it('are created as churches unless told otherwise, with trimmed texts, and listed with their place path', async () => {
    await insertRows(tree.db, [['places', [{ id: 'nl', name: 'Nederland' }, { id: 'l', name: 'Leiden', parent_id: 'nl' }]]])
    const b = bus()
    const { result: kerk } = await b.execute(createInstitution, { name: ' Pieterskerk ', denomination: '  ', placeId: 'l', fromYear: 1121 })
    const { result: stand } = await b.execute(createInstitution, { name: 'Burgerlijke stand', kind: 'registry', placeId: '' })
    await expect(b.execute(createInstitution, { name: ' ' })).rejects.toThrow('institution name must not be empty')
    await expect(b.execute(updateInstitution, { id: kerk, name: '' })).rejects.toThrow('institution name must not be empty')
    await b.execute(updateInstitution, { id: stand, note: ' sinds 1811 ', toYear: null })
    expect(await listInstitutions(tree.db)).toEqual([
      { id: stand, name: 'Burgerlijke stand', kind: 'registry', denomination: null, placeId: null, placePath: null, fromYear: null, toYear: null, note: 'sinds 1811' },
      { id: kerk, name: 'Pieterskerk', kind: 'church', denomination: null, placeId: 'l', placePath: 'Leiden, Nederland', fromYear: 1121, toYear: null, note: null },
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Instelling toegevoegd: Pieterskerk', 'Instelling toegevoegd: Burgerlijke stand', 'Instelling gewijzigd'])
  })

  it('are deleted after the facts that named them let go, and one undo restores all', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      ['institutions', [{ id: 'i1', name: 'Hooglandse Kerk' }]],
      [
        'facts',
        [
          { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BAPM', institution_id: 'i1' },
          { id: 'f2', owner_type: 'person', owner_id: 'p1', type: 'MARR', institution_id: 'i1' },
        ],
      ],
    ])
    const b = bus()
    const before = await treeState(tree.db)
    await b.execute(deleteInstitution, { id: 'i1' })
    expect(await loggedOps(tree.db)).toEqual([
      ['facts', 'update'],
      ['facts', 'update'],
      ['institutions', 'delete'],
    ])
    expect(await tree.db.query('SELECT id, institution_id FROM facts ORDER BY id')).toEqual([
      { id: 'f1', institution_id: null },
      { id: 'f2', institution_id: null },
    ])
    await b.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })
})

describe('religions and religion periods', () => {
  it('list the built-in religions and those the user adds', async () => {
    await tree.db.executeBatch(seedStatements())
    const b = bus()
    const { result: id } = await b.execute(createReligion, { name: ' Vrijzinnig ', parentId: 'protestant' })
    await expect(b.execute(createReligion, { name: '' })).rejects.toThrow('religion name must not be empty')
    const religions = await listReligions(tree.db)
    expect(religions.find((religion) => religion.id === 'catholic')).toEqual({ id: 'catholic', name: 'Rooms-katholiek', parentId: 'christian', isBuiltin: true })
    expect(religions.find((religion) => religion.id === id)).toEqual({ id, name: 'Vrijzinnig', parentId: 'protestant', isBuiltin: false })
    expect(await loggedLabels(tree.db)).toEqual(['Religie toegevoegd: Vrijzinnig'])
  })

  it('number periods per person, leave gaps, refuse an unknown religion on adding only', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      ['religions', [{ id: 'catholic', name: 'Rooms-katholiek' }, { id: 'protestant', name: 'Protestants' }]],
    ])
    const b = bus()
    const { result: first } = await b.execute(addPersonReligion, { personId: 'p1', religionId: 'catholic', fromYear: 1900, note: '  ' })
    const { result: second } = await b.execute(addPersonReligion, { personId: 'p1', religionId: 'protestant', fromYear: 1925, note: ' bekeerd ' })
    await expect(b.execute(addPersonReligion, { personId: 'p1', religionId: 'nowhere' })).rejects.toThrow('unknown religion')
    await b.execute(removePersonReligion, { id: first })
    expect(await getPersonReligions(tree.db, 'p1')).toEqual([
      { id: second, religionId: 'protestant', religionName: 'Protestants', fromYear: 1925, toYear: null, note: 'bekeerd' },
    ])
    expect(await tree.db.query('SELECT sort_order FROM person_religions')).toEqual([{ sort_order: 1 }])
    await b.execute(updatePersonReligion, { id: second, religionId: 'nowhere' })
    expect(await getPersonReligions(tree.db, 'p1')).toEqual([])
    expect(await loggedLabels(tree.db)).toEqual(['Religie toegevoegd', 'Religie verwijderd', 'Religie gewijzigd'])
  })
})
