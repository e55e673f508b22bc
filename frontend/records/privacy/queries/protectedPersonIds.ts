import type { TreeDb } from '@/tree/TreeDb'
import { birthTypeTags, deathTypeTags, isProtected, yearOfDatePart, type PrivacyRules, type VitalYear } from '../livingTest'
import { privacyRules } from './privacyRules'

export interface ProtectedPersonsOptions {
  now?: Date
  rules?: PrivacyRules
}

interface PersonRow {
  id: string
  privacy: string | null
  living: number | null
  [column: string]: string | number | null
}

interface VitalFactRow {
  owner_id: string
  type: string
  date1: string | null
  [column: string]: string | null
}

const vitalTags = [...birthTypeTags, ...deathTypeTags]

/** Every protected person of the tree, computed afresh: two reads and one pass in memory. */
export async function protectedPersonIds(db: Pick<TreeDb, 'query'>, options: ProtectedPersonsOptions = {}): Promise<Set<string>> {
  const rules = await privacyRules(db, options)
  const moment = options.now ?? new Date()
  const [persons, facts] = await Promise.all([
    db.query<PersonRow>('SELECT id, privacy, living FROM persons'),
    db.query<VitalFactRow>(
      `SELECT owner_id, type, date1 FROM facts WHERE owner_type = 'person' AND type IN (${vitalTags.map(() => '?').join(', ')})`,
      vitalTags,
    ),
  ])
  const factsOf = new Map<string, VitalYear[]>()
  for (const fact of facts) {
    const list = factsOf.get(fact.owner_id)
    const entry = { type: fact.type, year: yearOfDatePart(fact.date1) }
    if (list) list.push(entry)
    else factsOf.set(fact.owner_id, [entry])
  }
  const ids = new Set<string>()
  for (const person of persons) {
    if (isProtected({ privacy: person.privacy, living: person.living, facts: factsOf.get(person.id) ?? [] }, rules, moment)) ids.add(person.id)
  }
  return ids
}
