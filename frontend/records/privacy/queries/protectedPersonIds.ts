import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import { birthTypeTags, deathTypeTags, isProtected, yearOfDatePart, type PrivacyRules, type VitalYear } from '../livingTest'
import { privacyRules } from './privacyRules'

export interface ProtectedPersonsOptions {
  now?: Date
  rules?: PrivacyRules
}

type PersonTuple = [id: string, privacy: string | null, living: number | null]
type VitalFactTuple = [ownerId: string, type: string, date1: string | null]

const vitalTags = [...birthTypeTags, ...deathTypeTags]

/** Every protected person of the tree, computed afresh: two reads and one pass in memory. */
export async function protectedPersonIds(db: Pick<TreeDb, 'query'>, options: ProtectedPersonsOptions = {}): Promise<Set<string>> {
  const rules = await privacyRules(db, options)
  const moment = options.now ?? new Date()
  // The back end packs one answer while the other travels.
  const [persons, facts] = await Promise.all([
    queryPacked<PersonTuple>(db, 'id, privacy, living', 'FROM persons'),
    queryPacked<VitalFactTuple>(
      db,
      'owner_id, type, date1',
      `FROM facts WHERE owner_type = 'person' AND type IN (${vitalTags.map(() => '?').join(', ')})`,
      vitalTags,
    ),
  ])
  const factsOf = new Map<string, VitalYear[]>()
  for (const [ownerId, type, date1] of facts) {
    const entry = { type, year: yearOfDatePart(date1) }
    const list = factsOf.get(ownerId)
    if (list) list.push(entry)
    else factsOf.set(ownerId, [entry])
  }
  const ids = new Set<string>()
  for (const [id, privacy, living] of persons) {
    if (isProtected({ privacy, living, facts: factsOf.get(id) ?? [] }, rules, moment)) ids.add(id)
  }
  return ids
}
