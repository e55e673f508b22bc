import { protectedPersonIds, type PrivacyRules } from '@/records/privacy'
import { queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'
import { protectionRegistryOf, type RegistryNameRow, type RegistryParticipantRow } from '../protectionRegistry'

/**
 * The registry of the whole tree: the living test runs inside the database, then the
 * names and the participant records of the protected persons are read in parts.
 */
export async function loadProtectionRegistry(db: Pick<TreeDb, 'query'>, rules: PrivacyRules, now: Date) {
  const protectedIds = await protectedPersonIds(db, { rules, now })
  const ids = [...protectedIds].sort()
  const nameRows = await queryByIds<RegistryNameRow & Record<string, string | null>>(
    db,
    ids,
    (list) => `SELECT person_id, given, nickname, prefix, surname, suffix, patronymic FROM names
      WHERE person_id IN (${list}) ORDER BY person_id, is_primary DESC, sort_order, id`,
  )
  const participantRows = await queryByIds<RegistryParticipantRow & Record<string, string | null>>(
    db,
    ids,
    (list) => `SELECT person_id, name_text FROM fact_participants
      WHERE person_id IN (${list}) AND name_text IS NOT NULL ORDER BY person_id, sort_order, id`,
  )
  return protectionRegistryOf(protectedIds, nameRows, participantRows)
}
