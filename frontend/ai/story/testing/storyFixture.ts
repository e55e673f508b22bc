// A small family around Jan de Vries (1833–1901) for the life story tests. Jan has a
// second partner Piet and a daughter Anna, both born after 2000 and so protected.
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

const fact = (id: string, owner: string, type: string, more: Row = {}): Row => ({ id, owner_type: 'person', owner_id: owner, type, ...more })
const exact = (date1: string): Row => ({ date_kind: 'exact', date1 })

export async function seedStoryFamily(db: TreeDb): Promise<void> {
  const people: [id: string, sex: string, given: string, surname: string][] = [
    ['jan', 'M', 'Jan', 'de Vries'],
    ['hendrik', 'M', 'Hendrik', 'de Vries'],
    ['grietje', 'F', 'Grietje', 'Postma'],
    ['aaltje', 'F', 'Aaltje', 'Bakker'],
    ['klaas', 'M', 'Klaas', 'de Vries'],
    ['piet', 'M', 'Piet', 'Jansen'],
    ['anna', 'F', 'Anna', 'de Vries'],
  ]
  await insertRows(db, [
    ['persons', people.map(([id, sex]) => ({ id, sex }))],
    ['names', people.map(([id, , given, surname]) => ({ id: `n-${id}`, person_id: id, given, surname, is_primary: 1 }))],
    [
      'places',
      [
        { id: 'friesland', name: 'Friesland' },
        { id: 'sneek', name: 'Sneek', parent_id: 'friesland' },
        { id: 'bolsward', name: 'Bolsward', parent_id: 'friesland' },
      ],
    ],
    [
      'facts',
      [
        fact('f-occu', 'jan', 'OCCU', { description: 'smid', sort_order: 3 }),
        fact('f-birth', 'jan', 'BIRT', { ...exact('1833-03-03'), place_id: 'sneek', sort_order: 0 }),
        fact('f-death', 'jan', 'DEAT', { ...exact('1901'), cause: 'longontsteking', sort_order: 1 }),
        fact('f-resi', 'jan', 'RESI', { ...exact('1870'), place_id: 'bolsward', description: 'woonde bij Piet Jansen', sort_order: 2 }),
        fact('b-hendrik', 'hendrik', 'BIRT', exact('1800')),
        fact('b-grietje', 'grietje', 'BIRT', exact('1805')),
        fact('b-aaltje', 'aaltje', 'BIRT', exact('1835')),
        fact('b-klaas', 'klaas', 'BIRT', { ...exact('1860-06-01'), place_id: 'bolsward' }),
        fact('b-piet', 'piet', 'BIRT', exact('2000')),
        fact('b-anna', 'anna', 'BIRT', exact('2005')),
        { id: 'f-marr', owner_type: 'relationship', owner_id: 'r-aaltje', type: 'MARR', ...exact('1858-05-01'), place_id: 'sneek' },
      ],
    ],
    [
      'relationships',
      [
        { id: 'r-aaltje', person1_id: 'jan', person2_id: 'aaltje', sort_order: 0 },
        { id: 'r-piet', person1_id: 'piet', person2_id: 'jan', sort_order: 1 },
      ],
    ],
    [
      'parent_child',
      [
        { id: 'pc-1', child_id: 'jan', parent_id: 'grietje' },
        { id: 'pc-2', child_id: 'jan', parent_id: 'hendrik' },
        { id: 'pc-3', child_id: 'klaas', parent_id: 'jan', child_order: 0 },
        { id: 'pc-4', child_id: 'anna', parent_id: 'jan', child_order: 1 },
      ],
    ],
    ['fact_participants', [{ id: 'w-1', fact_id: 'f-marr', name_text: 'Sjoerd Bakker', role: '' }]],
    ['sources', [{ id: 's-1', title: 'BS Geboorte Sneek' }, { id: 's-2', title: 'DTB Sneek' }]],
    [
      'citations',
      [
        { id: 'c-1', source_id: 's-1', target_type: 'fact', target_id: 'f-birth', page: 'akte 12', sort_order: 0 },
        { id: 'c-2', source_id: 's-2', target_type: 'fact', target_id: 'f-birth', sort_order: 1 },
      ],
    ],
  ])
}
