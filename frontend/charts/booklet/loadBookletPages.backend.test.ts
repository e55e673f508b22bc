import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { setSetting } from '@/tree/keyValues'
import type { Row } from '@/tree/sql'
import { useStoreTree } from '@/tree/testing/storeTree'
import { loadBookletPages } from './loadBookletPages'

const { home } = useBackend()

const tree = useStoreTree(home, 'Familie Postma')

const labels = { private: 'Privé', shielded: 'Afgeschermde persoon' }
const now = new Date('2026-06-01T00:00:00Z')

function personRows(id: string, given: string, { born, died, ...columns }: { born?: number; died?: number } & Row): [Row, Row, Row[]] {
  const facts: Row[] = []
  if (born) facts.push({ id: `${id}-b`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: `${born}-04-01` })
  if (died) facts.push({ id: `${id}-d`, owner_type: 'person', owner_id: id, type: 'DEAT', date_kind: 'exact', date1: `${died}-09-01` })
  return [{ id, ...columns }, { id: `${id}-n`, person_id: id, is_primary: 1, given, surname: 'Postma' }, facts]
}

describe('loadBookletPages', () => {
  beforeEach(async () => {
    // Root Jan with his father Pieter, his living mother Anna and her shielded father.
    const people = [
      personRows('jan', 'Jan', { born: 1850, died: 1920, sex: 'M' }),
      personRows('pieter', 'Pieter', { born: 1820, died: 1890, sex: 'M' }),
      personRows('anna', 'Anna', { born: 1825, living: 1, sex: 'F' }),
      personRows('opa', 'Douwe', { born: 1790, died: 1860, sex: 'M', privacy: 'shielded' }),
    ]
    await insertRows(tree(), [
      ['persons', people.map(([person]) => person)],
      ['names', people.map(([, name]) => name)],
      ['facts', people.flatMap(([, , facts]) => facts)],
      ['parent_child', [['jan', 'pieter'], ['jan', 'anna'], ['anna', 'opa']].map(([child, parent]) => ({ id: `${child}<${parent}`, child_id: child, parent_id: parent }))],
    ])
  })

  const shown = async () => (await loadBookletPages(tree(), 'jan', { labels, now })).pages[0].slots.map((slot) => [slot.number, slot.name, slot.years])

  it('names protected persons as private and shielded ones as shielded, without years', async () => {
    expect(await shown()).toEqual([
      [1, 'Jan Postma', '1850–1920'],
      [2, 'Pieter Postma', '1820–1890'],
      [3, 'Privé', ''],
      [6, 'Afgeschermde persoon', ''],
    ])
  })

  it('shows a protected person by name only when the report privacy says so, and everyone when it is off', async () => {
    await setSetting(tree(), 'reports', { privacy: { display: 'name' } })
    expect((await shown())[2]).toEqual([3, 'Anna Postma', ''])
    await setSetting(tree(), 'reports', { privacy: { enabled: false } })
    expect((await shown())[2]).toEqual([3, 'Anna Postma', '1825–'])
  })

  it('reads the generations asked for, at least one', async () => {
    const oneUp = await loadBookletPages(tree(), 'jan', { labels, now, generations: 0 })
    expect(oneUp.pages[0].slots.map((slot) => slot.number)).toEqual([1, 2, 3])
  })
})
