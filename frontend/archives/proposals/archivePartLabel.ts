// What one part of a taken-over record would add, as the archive dialog and the
// proposals panel both name it.
import type { Translate } from '@/ai/errorText'
import type { ArchiveProposalPayload } from './archivePayload'

/** "Source with citation", "New fact: baptism" or "Witness Jan Visser at baptism". */
export function archivePartLabel(t: Translate, payload: ArchiveProposalPayload): string {
  const type = payload.factType ? t(`archive.factTypes.${payload.factType}`) : ''
  return t(`archive.parts.${payload.part}`, { type, name: payload.witness ?? '' })
}
