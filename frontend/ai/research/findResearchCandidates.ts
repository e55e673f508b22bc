// The research clues of the tree (or of one person) that have no verdict yet, best
// first, each marked when one of its persons is protected.
import { protectedPersonIds } from '@/records/privacy'
import type { TreeDb } from '@/tree/TreeDb'
import { researchDetectors, type ResearchCandidate, type ResearchDetector } from './candidate'
import { detectorRuns } from './detectors'
import { buildResearchModel } from './researchModel'

/** The proposal kinds a research verdict is stored as. */
export const researchProposalKinds = ['link', 'research'] as const

export interface FindCandidatesOptions {
  personId?: string
  detectors?: readonly ResearchDetector[]
  /** Also list clues that already have a proposal that still counts. */
  includeKnown?: boolean
  now?: Date
}

/** The candidate keys of every research proposal that did not go stale. */
export async function knownCandidateKeys(db: Pick<TreeDb, 'query'>): Promise<Set<string>> {
  const rows = await db.query<{ payload_json: string }>("SELECT payload_json FROM ai_proposals WHERE kind IN ('link', 'research') AND status <> 'stale'")
  const keys = new Set<string>()
  for (const row of rows) {
    const key = (JSON.parse(row.payload_json) as { key?: unknown }).key
    if (typeof key === 'string') keys.add(key)
  }
  return keys
}

export const byScoreThenKey = (a: { score: number; key: string }, b: { score: number; key: string }): number =>
  b.score - a.score || (a.key < b.key ? -1 : a.key > b.key ? 1 : 0)

export async function findResearchCandidates(db: Pick<TreeDb, 'query'>, options: FindCandidatesOptions = {}): Promise<ResearchCandidate[]> {
  const now = options.now ?? new Date()
  const wanted = new Set(options.detectors ?? researchDetectors)
  const [model, known, protectedIds] = await Promise.all([
    buildResearchModel(db, now),
    options.includeKnown ? Promise.resolve(new Set<string>()) : knownCandidateKeys(db),
    protectedPersonIds(db, { now }),
  ])
  const candidates: ResearchCandidate[] = []
  for (const detector of researchDetectors) {
    if (!wanted.has(detector)) continue
    for (const candidate of detectorRuns[detector](model)) {
      if (known.has(candidate.key)) continue
      if (options.personId !== undefined && !candidate.personIds.includes(options.personId)) continue
      candidates.push({ ...candidate, living: candidate.personIds.some((id) => protectedIds.has(id)) })
    }
  }
  return candidates.sort(byScoreThenKey)
}
