// A family with research clues: a witness who is the father, a birth recorded twice.
import { person, type Statement } from './treeData'

const stamp = '2026-01-01T00:00:00Z'
const dated = (id: string, owner: string, type: string, date1: string, ownerType = 'person'): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, ?, ?, ?, 'exact', ?, ?, ?)",
  [id, ownerType, owner, type, date1, stamp, stamp],
]

/** Jan and Grietje with son Klaas, recorded born in 1830 and in 1831, at whose baptism Jan is a witness without relation. */
export const researchRows: Statement[] = [
  ...person('jan', 'Jan', 'Visser'),
  ...person('griet', 'Grietje', 'Bakker'),
  ...person('klaas', 'Klaas', 'Visser'),
  ["UPDATE persons SET sex = 'M' WHERE id IN ('jan', 'klaas')"],
  ["UPDATE persons SET sex = 'F' WHERE id = 'griet'"],
  ['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['r1', 'jan', 'griet', stamp, stamp]],
  ['INSERT INTO parent_child (id, child_id, parent_id, relationship_id) VALUES (?, ?, ?, ?)', ['pc1', 'klaas', 'jan', 'r1']],
  ['INSERT INTO parent_child (id, child_id, parent_id, relationship_id) VALUES (?, ?, ?, ?)', ['pc2', 'klaas', 'griet', 'r1']],
  dated('b-jan', 'jan', 'BIRT', '1800-02-01'),
  dated('b-griet', 'griet', 'BIRT', '1805-03-01'),
  dated('b-klaas', 'klaas', 'BIRT', '1830-04-01'),
  dated('b2-klaas', 'klaas', 'BIRT', '1831-04-01'),
  dated('bapm', 'klaas', 'BAPM', '1830-04-08'),
  ['INSERT INTO fact_participants (id, fact_id, person_id, role) VALUES (?, ?, ?, ?)', ['w1', 'bapm', 'jan', 'witness']],
]

