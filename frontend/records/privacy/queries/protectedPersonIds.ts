import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import {
  addVitalFact,
  birthTypeTags,
  deathTypeTags,
  emptyVitalSummary,
  isProtectedSummary,
  yearOfDatePart,
  type PrivacyRules,
  type VitalSummary,
} from '../livingTest'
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
  const summaries = new Map<string, VitalSummary>()
  for (const [ownerId, type, date1] of facts) {
    let summary = summaries.get(ownerId)
    if (!summary) summaries.set(ownerId, (summary = emptyVitalSummary()))
    addVitalFact(summary, type, yearOfDatePart(date1))
  }
  const none = emptyVitalSummary()
  const ids = new Set<string>()
  for (const [id, privacy, living] of persons) {
    if (isProtectedSummary(privacy, living, summaries.get(id) ?? none, rules, moment)) ids.add(id)
  }
  return ids
}
