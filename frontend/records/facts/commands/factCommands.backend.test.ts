import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { exact } from '@/records/dates/dateBuilders.testing'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addParticipant, createFact, deleteFact, reorderFacts, updateFact, updateParticipant } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await insertRows(tree.db, [['persons', [{ id: 'p1' }, { id: 'p2' }]]])
})

const facts = () => tree.db.query("SELECT id, type, sort_order, place_id, description, date_kind, date1 FROM facts ORDER BY sort_order, id")

describe('facts', () => {
  it('are placed after the owner’s highest position, gaps and all, with their input trimmed and labelled with the date', async () => {
    await insertRows(tree.db, [['facts', [{ id: 'old', owner_type: 'person', owner_id: 'p1', type: 'RESI', sort_order: 4 }]]])
    const { result: id } = await tree.bus.execute(createFact, {
      ownerType: 'person',
      ownerId: 'p1',
      type: 'OCCU',
      typeLabel: 'Beroep',
      description: '  smid ',
      placeId: '',
      date: exact(1850, 3, 12),
    })
    const { result: other } = await tree.bus.execute(createFact, { ownerType: 'person', ownerId: 'p2', type: 'RESI' })
    expect(await facts()).toEqual([
      { id: other, type: 'RESI', sort_order: 0, place_id: null, description: null, date_kind: 'none', date1: null },
      { id: 'old', type: 'RESI', sort_order: 4, place_id: null, description: null, date_kind: 'none', date1: null },
      { id, type: 'OCCU', sort_order: 5, place_id: null, description: 'smid', date_kind: 'exact', date1: '1850-03-12' },
    ])
    await tree.bus.execute(updateFact, { id, cause: ' ', date: { kind: 'none' } })
    expect(await loggedLabels(tree.db)).toEqual(['Beroep toegevoegd: 12-3-1850', 'RESI toegevoegd', 'Feit gewijzigd'])
  })

  it.each([
    ['a relationship', { ownerType: 'relationship', ownerId: 'r9', type: 'MARR' }, 'relationship r9 does not exist'],
    ['a person', { ownerType: 'person', ownerId: 'p9', type: 'OCCU' }, 'person p9 does not exist'],
  ] as const)('are refused for %s that does not exist', async (_case, args, message) => {
    await expect(tree.bus.execute(createFact, args)).rejects.toThrow(message)
    expect(await loggedOps(tree.db)).toEqual([])
  })

  it('are renumbered by a reorder that skips unknown ids and writes only positions that change', async () => {
    await insertRows(tree.db, [['facts', ['a', 'b', 'c'].map((id, i) => ({ id, owner_type: 'person', owner_id: 'p1', type: 'OCCU', sort_order: i }))]])
    await tree.bus.execute(reorderFacts, { order: ['a', 'b', 'c'] })
    expect(await loggedOps(tree.db)).toEqual([])
    await tree.bus.execute(reorderFacts, { order: ['c', 'gone', 'a'] })
    expect((await facts()).map((f) => [f.id, f.sort_order])).toEqual([
      ['c', 0],
      ['b', 1],
      ['a', 2],
    ])
    expect(await loggedOps(tree.db)).toEqual([
      ['facts', 'update'],
      ['facts', 'update'],
    ])
  })

  it('are removed with what hangs on them, and a removal of a fact that has gone is refused', async () => {
    await insertRows(tree.db, [
      ['facts', [{ id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT' }]],
      ['fact_participants', [{ id: 'fp1', fact_id: 'f1', person_id: 'p2', role: 'declarant' }]],
      ['links', [{ id: 'w1', target_type: 'fact', target_id: 'f1', url: 'https://example.org' }]],
    ])
    const before = await treeState(tree.db)
    await tree.bus.execute(deleteFact, { id: 'f1', typeLabel: 'Geboorte' })
    expect(await loggedOps(tree.db)).toEqual([
      ['links', 'delete'],
      ['fact_participants', 'delete'],
      ['facts', 'delete'],
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Geboorte verwijderd'])
    await expect(tree.bus.execute(deleteFact, { id: 'f1' })).rejects.toThrow('delete: facts f1 does not exist')
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })
})

describe('participants', () => {
  beforeEach(() =>
    insertRows(tree.db, [
      [
        'facts',
        [
          { id: 'birth', owner_type: 'person', owner_id: 'p1', type: 'BIRT' },
          { id: 'odd', owner_type: 'person', owner_id: 'p1', type: '_ODD' },
        ],
      ],
    ]),
  )
  const participants = () => tree.db.query('SELECT id, fact_id, person_id, name_text, role, sort_order FROM fact_participants ORDER BY fact_id, sort_order')

  it('take the role of the fact type unless given, a person and a name both, and the next position', async () => {
    const { result: a } = await tree.bus.execute(addParticipant, { factId: 'birth', personId: 'p2', nameText: ' Jan ' })
    const { result: b } = await tree.bus.execute(addParticipant, { factId: 'birth', nameText: 'Piet', role: 'witness' })
    const { result: c } = await tree.bus.execute(addParticipant, { factId: 'odd', nameText: 'Klaas' })
    expect(await participants()).toEqual([
      { id: a, fact_id: 'birth', person_id: 'p2', name_text: 'Jan', role: 'declarant', sort_order: 0 },
      { id: b, fact_id: 'birth', person_id: null, name_text: 'Piet', role: 'witness', sort_order: 1 },
      { id: c, fact_id: 'odd', person_id: null, name_text: 'Klaas', role: 'witness', sort_order: 0 },
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Getuige toegevoegd'])
  })

  it.each([
    ['a fact that does not exist', { factId: 'gone', nameText: 'Jan' }, 'fact gone does not exist'],
    ['neither person nor name', { factId: 'birth', nameText: '   ', personId: '' }, 'a participant needs a person or a name'],
    ['a person that does not exist', { factId: 'birth', personId: 'p9' }, 'unknown person'],
  ])('are refused for %s', async (_case, args, message) => {
    await expect(tree.bus.execute(addParticipant, args)).rejects.toThrow(message)
    expect(await participants()).toEqual([])
  })

  it('may swap the person for a name, but never be left with neither', async () => {
    const { result: id } = await tree.bus.execute(addParticipant, { factId: 'birth', personId: 'p2' })
    await tree.bus.execute(updateParticipant, { id, personId: null, nameText: 'Jan Smit' })
    await expect(tree.bus.execute(updateParticipant, { id, nameText: ' ' })).rejects.toThrow('a participant needs a person or a name')
    await tree.bus.execute(updateParticipant, { id, personId: 'p1', nameText: null })
    expect(await participants()).toMatchObject([{ id, person_id: 'p1', name_text: null }])
    await expect(tree.bus.execute(updateParticipant, { id: 'gone', note: 'x' })).rejects.toThrow('update: fact_participants gone does not exist')
  })
})
