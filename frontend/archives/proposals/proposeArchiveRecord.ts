// A record taken over for a person becomes proposals: always its source with a
// citation and, when the person is the record's principal of a birth, baptism, death
// or burial, that fact and one witness part per named witness. Like an AI feature's
// run, these rows are written straight to the tree and are no undoable change.
import { finishAiRun, startAiRun } from '@/ai/core/runs'
import { createAiProposals, type AiProposalDraft } from '@/ai/proposals'
import type { TreeDb } from '@/tree/TreeDb'
import type { ArchiveRecord, ArchiveRecordPerson } from '../archiveRecord'
import { archiveRecordSummary, type ArchiveEvidence, type ArchiveProposalPayload } from './archivePayload'
import { archiveAttribution, archiveEventText, archiveSourceTitle, eventFactType, isPrincipalRole, isWitnessRole } from './recordRules'

export interface ArchiveProposalsAnswer {
  runId: string
  ids: string[]
  /** The record's proposals for this person were still undecided; nothing was made. */
  existing: boolean
}

export const archiveProposalKind = 'archive'

/** The undecided archive proposals of the person that came from this record, oldest first. */
async function undecidedForRecord(db: Pick<TreeDb, 'query'>, personId: string, recordId: string) {
  return db.query<{ id: string; run_id: string | null }>(
    "SELECT id, run_id FROM ai_proposals WHERE kind = ? AND target_type = 'person' AND target_id = ? AND status IN ('open', 'later') " +
      'AND instr(evidence_json, ?) > 0 ORDER BY created_at, id',
    [archiveProposalKind, personId, `"recordId":${JSON.stringify(recordId)}`],
  )
}

const nobody: ArchiveRecordPerson = { name: '', role: null }

export async function proposeArchiveRecord(
  db: Pick<TreeDb, 'query' | 'executeBatch'>,
  personId: string,
  record: ArchiveRecord,
  options: { asName: string; now?: Date },
): Promise<ArchiveProposalsAnswer> {
  const existing = await undecidedForRecord(db, personId, record.id)
  if (existing.length > 0) return { runId: existing[0].run_id ?? '', ids: existing.map((row) => row.id), existing: true }

  const chosen = record.persons.find((person) => person.name === options.asName) ?? record.persons[0] ?? nobody
  const summary = archiveRecordSummary(record)
  const base = { personId, record: summary, asName: chosen.name || options.asName, role: chosen.role }
  const evidence: ArchiveEvidence = { recordId: record.id, url: record.url, archive: record.holder, terms: archiveAttribution }
  const draft = (payload: ArchiveProposalPayload, explanation: string): AiProposalDraft => ({
    kind: archiveProposalKind,
    targetType: 'person',
    targetId: personId,
    payload,
    evidence,
    explanation,
  })

  const drafts = [draft({ part: 'source', ...base }, archiveSourceTitle(summary))]
  const factType = eventFactType(record)
  if (factType && isPrincipalRole(chosen.role)) {
    drafts.push(draft({ part: 'fact', ...base, factType }, archiveEventText(summary)))
    for (const person of record.persons) {
      if (person === chosen || !person.name || !isWitnessRole(person.role)) continue
      drafts.push(draft({ part: 'witness', ...base, factType, witness: person.name }, person.role ?? ''))
    }
  }

  const now = options.now ?? new Date()
  const runId = await startAiRun(db, { feature: 'archive', model: 'openarchieven', now })
  const ids = await createAiProposals(db, runId, drafts, now)
  await finishAiRun(db, runId, { status: 'done', now })
  return { runId, ids, existing: false }
}
