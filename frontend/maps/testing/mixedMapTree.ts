// A tree for comparing map reads: couples, baptisms on the day of birth, undated facts,
// places without coordinates and with shared names, a protected person.
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { migrationFactTypes } from '../migration/tracks'

// From a fixed seed. No person has two facts of one day, rank and order, so its tracks
// do not depend on the order the rows come in.
export async function insertMixedMapTree(db: TreeDb): Promise<void> {
  let seed = 7
  const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n)
  const persons = Array.from({ length: 120 }, (_, i) => ({ id: `g${i}`, living: i === 5 ? 1 : 0 }))
  const places = Array.from({ length: 30 }, (_, i): Row => (i % 7 === 3 ? { id: `q${i}`, name: `Zonder ${i}` } : { id: `q${i}`, name: `Plaats ${i % 20}`, latitude: 50 + i / 10, longitude: 4 + i / 7 }))
  const relationships = Array.from({ length: 40 }, (_, i) => ({ id: `r${i}`, person1_id: `g${i * 2}`, person2_id: i === 9 ? `g${i * 2}` : `g${i * 2 + 1}` }))
  const facts: Row[] = []
  persons.forEach(({ id }, i) => {
    const born = 1700 + next(250)
    for (let k = 0; k < 4 + next(4); k++) {
      const type = migrationFactTypes[next(migrationFactTypes.length)]
      const year = k === 3 && i % 11 === 0 ? null : born + k * 9 + next(8)
      const sortDate = year === null || next(3) === 0 ? null : 2341973 + year * 365 + next(300)
      facts.push({ id: `x${i}-${k}`, owner_type: 'person', owner_id: id, type, place_id: `q${next(30)}`, date1: year === null ? null : String(year), sort_date: sortDate, sort_order: k })
    }
    if (i % 4 === 0) facts.push({ id: `bapm${i}`, owner_type: 'person', owner_id: id, type: 'BAPM', place_id: `q${next(30)}`, date1: String(born), sort_order: 9 })
    facts.push({ id: `occu${i}`, owner_type: 'person', owner_id: id, type: 'OCCU', place_id: 'q1', date1: String(born + 30) })
  })
  relationships.forEach(({ id }, i) => facts.push({ id: `m${i}`, owner_type: 'relationship', owner_id: id, type: 'MARR', place_id: `q${next(30)}`, date1: String(1720 + next(250)), sort_order: 20 }))
  await insertRows(db, [
    ['persons', persons],
    ['places', places],
    ['relationships', relationships],
    ['facts', facts],
  ])
}
