// What the research panel lists under its filter: the candidates of the chosen kind,
// the keys that "Judge with AI" would send, and the proposals that pass.
import { shownJson, type AiProposalRow } from '../proposals/proposalRows'
import type { ResearchCandidate, ResearchDetector, ResearchSignal } from './candidate'
import { readResearchPayload, type ResearchProposalPayload } from './researchPayload'

/** "Judge with AI" sends at most this many candidates. */
export const judgeAtMost = 10

export interface ResearchFilter {
  personId?: string
  kind: ResearchDetector | 'all'
  /** Whole percent, 0 to 100. */
  minConfidence: number
  includeDecided: boolean
}

export interface ResearchProposal {
  row: AiProposalRow
  payload: ResearchProposalPayload
  signals: ResearchSignal[]
  verdict: string | null
  evidence: string[]
}

/** The stored payload and evidence read without trusting them: a tree file may hold anything. */
export function researchProposalOf(row: AiProposalRow): ResearchProposal | null {
  const payload = readResearchPayload(shownJson(row.payload_json))
  if (!payload) return null
  const evidence = shownJson(row.evidence_json)
  const raw = (typeof evidence === 'object' && evidence !== null ? evidence : {}) as Record<string, unknown>
  const signals = Array.isArray(raw.signals)
    ? raw.signals.filter((signal): signal is ResearchSignal => typeof signal === 'object' && signal !== null && typeof (signal as ResearchSignal).key === 'string')
    : []
  const facts = Array.isArray(raw.evidence) ? raw.evidence.filter((item): item is string => typeof item === 'string') : []
  return { row, payload, signals, verdict: typeof raw.verdict === 'string' ? raw.verdict : null, evidence: facts }
}

export interface ResearchLists {
  candidates: ResearchCandidate[]
  judgeKeys: string[]
  proposals: ResearchProposal[]
}

export function researchLists(candidates: readonly ResearchCandidate[], proposals: readonly ResearchProposal[], filter: ResearchFilter): ResearchLists {
  const ofKind = (detector: ResearchDetector) => filter.kind === 'all' || filter.kind === detector
  const shown = candidates.filter((candidate) => ofKind(candidate.detector))
  const judgeKeys = shown
    .filter((candidate) => !candidate.living)
    .slice(0, judgeAtMost)
    .map((candidate) => candidate.key)
  const passing = proposals.filter(({ row, payload }) => {
    if (filter.personId !== undefined && !payload.personIds.includes(filter.personId)) return false
    if (!ofKind(payload.detector)) return false
    // Rounded to hundredths of a percent, so 0.29 counts as 29 and not a hair below.
    if (Math.round((row.confidence ?? 0) * 10000) / 100 < filter.minConfidence) return false
    return filter.includeDecided || row.status === 'open' || row.status === 'later'
  })
  return { candidates: shown, judgeKeys, proposals: passing }
}
