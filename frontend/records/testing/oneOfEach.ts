// A small tree with one record of every kind that notes and links hang on.
import type { TreeDb } from '@/tree/TreeDb'
import { insertRows } from './recordRows'

/** Inserts the records straight through the handle (not logged); gives the id per kind. */
export async function oneOfEach(db: TreeDb): Promise<Record<string, string>> {
  await insertRows(db, [
    ['persons', [{ id: 'p1' }, { id: 'p2' }]],
    ['names', [{ id: 'n1', person_id: 'p1', given: 'Sjoerd' }]],
    ['facts', [{ id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT' }]],
    ['relationships', [{ id: 'r1', person1_id: 'p1', person2_id: 'p2' }]],
    ['parent_child', [{ id: 'pc1', child_id: 'p2', parent_id: 'p1' }]],
    ['sources', [{ id: 's1', title: 'Doopboek Sneek' }]],
    ['places', [{ id: 'pl1', name: 'Sneek' }]],
    ['media', [{ id: 'm1', file_name: 'akte.jpg' }]],
  ])
  return { person: 'p1', name: 'n1', fact: 'f1', relationship: 'r1', parent_child: 'pc1', source: 's1', place: 'pl1', media: 'm1' }
}
