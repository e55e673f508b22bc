// A small tree in which each check rule finds something: every person named, dated
// to the day, cited and related, except where a rule is meant to catch exactly that.
import type { Row } from '@/tree/sql'

type Facts = Record<string, string>

interface Scene {
  persons: Row[]
  names: Row[]
  facts: Row[]
  relationships: Row[]
  parent_child: Row[]
  fact_participants: Row[]
  sources: Row[]
  citations: Row[]
}

export function oneViolationPerRule(): Scene {
  const scene: Scene = { persons: [], names: [], facts: [], relationships: [], parent_child: [], fact_participants: [], sources: [{ id: 's1', title: 'Bron' }], citations: [] }
  const related = new Set<string>()
  let factCount = 0

  const fact = (ownerType: string, ownerId: string, type: string, date1: string, extra: Row = {}) => {
    const id = `f${++factCount}`
    scene.facts.push({ id, owner_type: ownerType, owner_id: ownerId, type, date_kind: 'exact', date1, sort_order: factCount, ...extra })
    return id
  }
  const person = (id: string, sex: string, facts: Facts = {}, name: { given?: string | null; surname?: string | null } = {}) => {
    scene.persons.push({ id, sex })
    scene.names.push({ id: `n-${id}`, person_id: id, given: name.given === undefined ? 'Jan' : name.given, surname: name.surname === undefined ? id : name.surname, is_primary: 1 })
    for (const [type, date] of Object.entries(facts)) fact('person', id, type, date)
    return id
  }
  const parent = (childId: string, parentId: string, type = 'biological') => {
    scene.parent_child.push({ id: `pc-${childId}-${parentId}`, child_id: childId, parent_id: parentId, type })
    related.add(childId).add(parentId)
  }
  const couple = (id: string, p1: string, p2: string, facts: Facts) => {
    scene.relationships.push({ id, person1_id: p1, person2_id: p2, type: 'marriage' })
    related.add(p1).add(p2)
    for (const [type, date] of Object.entries(facts)) fact('relationship', id, type, date)
  }
  const born = (date: string) => ({ BIRT: date })

  person('A1', 'M', { BIRT: '1900-01-10', BAPM: '1899-05-01' })
  for (const [n, sex, parentBirth] of [
    [2, 'F', '1890-01-01'],
    [3, 'F', '1830-01-01'],
    [4, 'M', '1890-01-01'],
    [5, 'M', '1800-01-01'],
  ] as const) {
    person(`C${n}`, 'U', born('1900-06-01'))
    parent(`C${n}`, person(`P${n}`, sex, born(parentBirth)))
  }
  person('C6', 'U', born('1900-06-01'))
  parent('C6', person('M6', 'F', { BIRT: '1870-01-01', DEAT: '1899-01-01' }))
  person('C7', 'U', born('1900-06-01'))
  parent('C7', person('F7', 'M', { BIRT: '1860-01-01', DEAT: '1899-01-01' }))
  couple('R8', person('H8', 'M', born('1890-01-01')), person('W8', 'F', born('1870-01-01')), { MARR: '1900-01-01' })
  couple('R9', person('H9', 'M', { BIRT: '1850-01-01', DEAT: '1890-01-01' }), person('W9', 'F', born('1860-01-01')), { MARR: '1895-01-01' })
  couple('R10', person('H10', 'M', born('1900-01-01')), person('W10', 'F', born('1870-01-01')), { MARR: '1899-01-01' })
  person('P11', 'M', { BIRT: '1850-01-01', DEAT: '1900-01-01', OCCU: '1901-01-01' })
  person('P12', 'M', { BIRT: '1700-01-01', DEAT: '1850-01-01' })
  person('P13', 'M', { OCCU: '2999-01-01' })
  person('P14', 'M')
  fact('person', 'P14', 'BIRT', '1900')
  person('P15', 'M', born('1870-01-01'))
  couple('R15a', 'P15', person('Q15a', 'F', born('1870-01-01')), { MARR: '1900-01-01', DIV: '1920-01-01' })
  couple('R15b', 'P15', person('Q15b', 'F', born('1870-01-01')), { MARR: '1910-01-01', DIV: '1930-01-01' })
  couple('R16', person('H16', 'M', born('1870-01-01')), person('W16', 'F', born('1870-01-01')), { MARR: '1900-01-01', DIV: '1890-01-01' })
  person('P17', 'M')
  person('W17', 'M', { BIRT: '1850-01-01', DEAT: '1890-01-01' })
  scene.fact_participants.push({ id: 'fp17', fact_id: fact('person', 'P17', 'OCCU', '1900-01-01'), person_id: 'W17', role: 'witness' })
  person('P18', 'M')
  person('W18', 'M', born('1895-01-01'))
  scene.fact_participants.push({ id: 'fp18', fact_id: fact('person', 'P18', 'OCCU', '1900-01-01'), person_id: 'W18', role: 'witness' })
  person('C19', 'U')
  for (const [id, sex] of [['X19a', 'F'], ['X19b', 'M'], ['X19c', 'U']]) parent('C19', person(id, sex))
  parent(person('X20', 'M'), person('Y20', 'M'))
  parent('Y20', 'X20')
  person('C21', 'U')
  for (const id of ['X21a', 'X21b']) parent('C21', person(id, 'M'))
  person('P22', 'M', {}, { surname: null })
  person('P23', 'M')
  fact('person', 'P23', 'BIRT', '1900-01-01')
  person('P24', 'M', born('1900-01-01'))
  fact('person', 'P24', 'EVEN', '1900-02-01', { custom_type: 'Birth registration' })
  person('P25', 'M')

  for (const { id } of scene.persons) {
    if (id === 'P23') continue
    scene.citations.push({ id: `c-${id}`, source_id: 's1', target_type: 'person', target_id: id })
    if (!related.has(String(id)) && id !== 'P25') scene.relationships.push({ id: `solo-${id}`, person1_id: id, person2_id: null, type: 'marriage' })
  }
  return scene
}

export const sceneTables = (scene: Scene) =>
  (['persons', 'names', 'relationships', 'parent_child', 'facts', 'fact_participants', 'sources', 'citations'] as const).map(
    (table) => [table, scene[table]] as const,
  )
