// A small tree with one record of every kind that notes and links hang on.
import type { TargetType } from '@/records/recordTargets'
import type { TreeDb } from '@/tree/TreeDb'

const at = '2026-01-01T00:00:00.000Z'

/** Inserts the records straight through the handle (not logged); gives the id per kind. */
export async function oneOfEach(db: TreeDb): Promise<Record<TargetType, string>> {
  await db.executeBatch(
    [
      ["INSERT INTO persons (id, created_at, updated_at) VALUES ('p1', ?, ?)", 2],
      ["INSERT INTO persons (id, created_at, updated_at) VALUES ('p2', ?, ?)", 2],
      ["INSERT INTO names (id, person_id, given) VALUES ('n1', 'p1', 'Sjoerd')", 0],
      ["INSERT INTO facts (id, owner_type, owner_id, type, created_at, updated_at) VALUES ('f1', 'person', 'p1', 'BIRT', ?, ?)", 2],
      ["INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES ('r1', 'p1', 'p2', ?, ?)", 2],
      ["INSERT INTO parent_child (id, child_id, parent_id) VALUES ('pc1', 'p2', 'p1')", 0],
      ["INSERT INTO sources (id, title, created_at, updated_at) VALUES ('s1', 'Doopboek Sneek', ?, ?)", 2],
      ["INSERT INTO places (id, name) VALUES ('pl1', 'Sneek')", 0],
      ["INSERT INTO media (id, file_name, created_at) VALUES ('m1', 'akte.jpg', ?)", 1],
    ].map(([sql, stamps]) => ({ sql: sql as string, params: Array<string>(stamps as number).fill(at) })),
  )
  return { person: 'p1', name: 'n1', fact: 'f1', relationship: 'r1', parent_child: 'pc1', source: 's1', place: 'pl1', media: 'm1' }
}
