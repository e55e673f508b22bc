import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { exact } from '@/records/dates/dateBuilders.testing'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { upsertVital, type UpsertVitalArgs } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await insertRows(tree.db, [
    ['persons', [{ id: 'p1' }, { id: 'p2' }]],
    ['places', [{ id: 'pl1', name: 'Sneek' }]],
  ])
})

const vital = (args: Omit<UpsertVitalArgs, 'personId'>) => tree.bus.execute(upsertVital, { personId: 'p1', ...args }).then((answer) => answer.result)
const facts = () => tree.db.query('SELECT id, type, date_kind, date1, time, place_id, certainty, sort_order FROM facts ORDER BY sort_order, id')

describe('fact.upsertVital', () => {
  it('writes nothing for only a certainty or a type, and creates the fact from one content field', async () => {
    expect(await vital({ kind: 'birth', certainty: 1 })).toEqual({ factId: null, action: 'none' })
    expect(await vital({ kind: 'birth', type: 'BIRT', time: ' ' })).toEqual({ factId: null, action: 'none' })
    expect(await loggedOps(tree.db)).toEqual([])
    const { factId, action } = await vital({ kind: 'birth', time: ' 10.30 ', certainty: 2 })
    expect(action).toBe('created')
    expect(await facts()).toEqual([{ id: factId, type: 'BIRT', date_kind: 'none', date1: null, time: '10.30', place_id: null, certainty: 2, sort_order: 0 }])
    expect(await loggedLabels(tree.db)).toEqual(['Geboorte toegevoegd'])
  })

  it('keeps the type within the group and changes the first fact of the group only', async () => {
    const { factId: christening } = await vital({ kind: 'baptism', type: 'CHR', date: exact(1850, 3, 14) })
    await vital({ kind: 'baptism', type: 'BAPM' })
    await vital({ kind: 'birth', type: 'DEAT', date: exact(1850, 3, 12) })
    expect((await facts()).map((f) => [f.type, f.date1]).sort()).toEqual([
      ['BAPM', '1850-03-14'],
      ['BIRT', '1850-03-12'],
    ])
    expect((await facts()).find((f) => f.type === 'BAPM')?.id).toBe(christening)
    await insertRows(tree.db, [
      [
        'facts',
        [
          { id: 'buri', owner_type: 'person', owner_id: 'p1', type: 'BURI', sort_order: 0, place_id: 'pl1' },
          { id: 'crem', owner_type: 'person', owner_id: 'p1', type: 'CREM', sort_order: 1, place_id: 'pl1' },
        ],
      ],
    ])
    expect(await vital({ kind: 'burial', placeId: '' })).toEqual({ factId: 'buri', action: 'deleted' })
    expect(await loggedLabels(tree.db)).toEqual(['Religie toegevoegd: 14-3-1850', 'Religie gewijzigd', 'Geboorte toegevoegd: 12-3-1850', 'Begraven verwijderd'])
    expect(await vital({ kind: 'burial', placeId: 'pl1' })).toEqual({ factId: 'crem', action: 'updated' })
  })

  it.each([
    ['a citation', 'citations', { id: 'd1', source_id: 's1', target_type: 'fact', target_id: 'f1' }, 'updated'],
    ['a witness', 'fact_participants', { id: 'd1', fact_id: 'f1', name_text: 'Jan', role: 'declarant' }, 'updated'],
    ['a note', 'notes', { id: 'd1', target_type: 'fact', target_id: 'f1', text: 'x' }, 'updated'],
    ['a media link', 'media_links', { id: 'd1', media_id: 'm1', target_type: 'fact', target_id: 'f1' }, 'updated'],
    ['only a web link, which goes with it', 'links', { id: 'd1', target_type: 'fact', target_id: 'f1', url: 'https://example.org' }, 'deleted'],
  ])('emptied, with %s', async (_case, table, row, action) => {
    await insertRows(tree.db, [
      ['sources', [{ id: 's1', title: 'Doopboek' }]],
      ['media', [{ id: 'm1', file_name: 'akte.jpg' }]],
      ['facts', [{ id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'DEAT', date_kind: 'exact', date1: '1900', cause: 'koorts' }]],
      [table, [row]],
    ])
    const before = await treeState(tree.db)
    expect(await vital({ kind: 'death', date: { kind: 'none' }, cause: '' })).toEqual({ factId: 'f1', action })
    expect((await tree.db.query(`SELECT id FROM ${table}`)).length).toBe(action === 'deleted' ? 0 : 1)
    expect(await loggedLabels(tree.db)).toEqual([action === 'deleted' ? 'Overlijden verwijderd' : 'Overlijden gewijzigd'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('refuses a person that does not exist and a kind outside the four groups', async () => {
    await expect(tree.bus.execute(upsertVital, { personId: 'nobody', kind: 'birth', date: exact(1850) })).rejects.toThrow('person nobody does not exist')
    await expect(vital({ kind: 'wedding' as never, date: exact(1850) })).rejects.toThrow('unknown vital kind wedding')
    expect(await facts()).toEqual([])
  })
})
