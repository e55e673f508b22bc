import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { archiveQueryForPerson } from './archiveQueryForPerson'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const now = new Date('2026-12-17T12:00:00Z')

let order = 0
const fact = (type: string, date1: string | null, placeId: string | null = null): Row => ({
  id: `f${++order}`,
  owner_type: 'person',
  owner_id: 'p1',
  type,
  date1,
  date_kind: date1 ? 'exact' : 'none',
  place_id: placeId,
  sort_order: order,
})

async function seed(facts: Row[], person: Row = {}, names: Row[] = [{ id: 'n1', person_id: 'p1', given: 'Jan', prefix: 'de', surname: 'Vries', is_primary: 1 }]) {
  await insertRows(tree.db, [
    ['places', [{ id: 'leeuwarden', name: 'Leeuwarden' }, { id: 'sneek', name: 'Sneek' }]],
    ['persons', [{ id: 'p1', sex: 'M', ...person }]],
    ['names', names],
    ['facts', facts],
  ])
}

describe('archiveQueryForPerson', () => {
  it.each([
    ['born 1850 without death', [fact('BIRT', '1850-04-02')], 1850, 1950],
    ['only a burial in 1901', [fact('BURI', '1901')], 1801, 1901],
    ['a baptism in 1849 and an undated birth', [fact('BIRT', null), fact('BAPM', '1849-03-07'), fact('DEAT', '1890')], 1849, 1890],
    ['a christening counts like a baptism', [fact('CHR', '1760'), fact('DEAT', '1830')], 1760, 1830],
    ['a birth year wins over an earlier baptism', [fact('BAPM', '1848'), fact('BIRT', '1849')], 1849, 1949],
    ['a three-digit year', [fact('BIRT', '985')], 985, 1085],
    ['the first dated death fact', [fact('BIRT', '1800'), fact('DEAT', 'about'), fact('BURI', '1871'), fact('DEAT', '1870')], 1800, 1871],
  ])('gives a period around the life: %s', async (_case, facts, yearFrom, yearTo) => {
    await seed(facts)
    const seedQuery = await archiveQueryForPerson(tree.db, 'p1', now)
    expect(seedQuery.query).toEqual({ name: 'Jan de Vries', yearFrom, yearTo })
    expect(seedQuery.protected).toBe(false)
  })

  it('names the primary name and offers the first placed birth as hint', async () => {
    await seed([fact('BIRT', '1850'), fact('BAPM', '1850', 'sneek'), fact('BIRT', null, 'leeuwarden')], {}, [
      { id: 'n1', person_id: 'p1', given: 'Johannes', surname: 'Visser', is_primary: 0, sort_order: 0 },
      { id: 'n2', person_id: 'p1', given: '  Jan ', prefix: '  ', surname: 'Visser', is_primary: 1, sort_order: 1 },
    ])
    const seedQuery = await archiveQueryForPerson(tree.db, 'p1', now)
    expect(seedQuery.query.name).toBe('Jan Visser')
    expect(seedQuery.birthPlace).toBe('Leeuwarden')
  })

  it.each([
    ['living by the rules (born 1990)', [fact('BIRT', '1990')], {}],
    ['marked private', [fact('BIRT', '1800'), fact('DEAT', '1870')], { privacy: 'private' }],
    ['marked living', [fact('BIRT', '1800')], { living: 1 }],
  ])('fills nothing in for a protected person: %s', async (_case, facts, person) => {
    await seed([...facts, fact('BIRT', null, 'leeuwarden')], person)
    expect(await archiveQueryForPerson(tree.db, 'p1', now)).toEqual({ protected: true, query: { name: '', yearFrom: null, yearTo: null }, birthPlace: null })
  })

  it('gives no period without a dated vital fact (a person known to be dead)', async () => {
    await seed([fact('BIRT', null), fact('OCCU', '1850')], { living: 0 })
    expect((await archiveQueryForPerson(tree.db, 'p1', now)).query).toEqual({ name: 'Jan de Vries', yearFrom: null, yearTo: null })
  })

  it('gives an empty name for a person without names', async () => {
    await seed([fact('DEAT', '1880')], {}, [])
    expect((await archiveQueryForPerson(tree.db, 'p1', now)).query).toEqual({ name: '', yearFrom: 1780, yearTo: 1880 })
  })
})
