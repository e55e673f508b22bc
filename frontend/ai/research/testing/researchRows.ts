// Small trees for detector tests, written as persons with their years rather than rows.
import type { ResearchRows } from '../researchModel'

export interface PersonSpec {
  sex?: 'M' | 'F' | 'U'
  given?: string
  surname?: string
  born?: number
  died?: number
  birthPlace?: string
}

export class ResearchRowsBuilder {
  readonly rows: ResearchRows = { facts: [], persons: [], names: [], relationships: [], parentLinks: [], participants: [] }
  private next = 0

  private id(prefix: string): string {
    return `${prefix}${++this.next}`
  }

  person(id: string, spec: PersonSpec = {}): this {
    this.rows.persons.push({ id, sex: spec.sex ?? 'U' })
    this.rows.names.push({ person_id: id, given: spec.given ?? id, prefix: null, surname: spec.surname ?? null, suffix: null })
    if (spec.born !== undefined) this.fact(id, 'BIRT', spec.born, { place: spec.birthPlace })
    if (spec.died !== undefined) this.fact(id, 'DEAT', spec.died)
    return this
  }

  fact(ownerId: string, type: string, year: number | null, more: { id?: string; place?: string; age?: string; ownerType?: string } = {}): this {
    this.rows.facts.push({
      id: more.id ?? this.id('f'),
      owner_type: more.ownerType ?? 'person',
      owner_id: ownerId,
      type,
      date1: year === null ? null : `${year}-01-01`,
      place_id: more.place ?? null,
      age_text: more.age ?? null,
    })
    return this
  }

  couple(id: string, p1: string | null, p2: string | null, married?: number): this {
    this.rows.relationships.push({ id, person1_id: p1, person2_id: p2 })
    if (married !== undefined) this.fact(id, 'MARR', married, { ownerType: 'relationship' })
    return this
  }

  child(childId: string, parentIds: readonly string[], relationshipId: string | null = null): this {
    for (const parent_id of parentIds) this.rows.parentLinks.push({ child_id: childId, parent_id, relationship_id: relationshipId })
    return this
  }

  participant(id: string, factId: string, spec: { personId?: string; name?: string; relation?: string }): this {
    this.rows.participants.push({ id, fact_id: factId, person_id: spec.personId ?? null, name_text: spec.name ?? null, relation_text: spec.relation ?? null })
    return this
  }
}

export const researchRows = (): ResearchRowsBuilder => new ResearchRowsBuilder()
