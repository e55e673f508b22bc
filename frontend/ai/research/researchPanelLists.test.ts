import { describe, expect, it } from 'vitest'
import type { AiProposalRow, AiProposalStatus } from '../proposals/proposalRows'
import type { ResearchCandidate, ResearchDetector } from './candidate'
import { researchLists, researchProposalOf, type ResearchFilter } from './researchPanelLists'
import { readResearchPayload } from './researchPayload'

const candidate = (n: number, detector: ResearchDetector = 'lifeGap', living = false): ResearchCandidate => ({
  key: `${detector}|p${n}`,
  detector,
  subjectId: `p${n}`,
  personIds: [`p${n}`],
  score: 50,
  signals: [],
  action: { type: 'todo', personId: `p${n}` },
  living,
})

const row = (id: string, status: AiProposalStatus, confidence: number | null, detector: ResearchDetector = 'lifeGap', personIds = ['p1']): AiProposalRow => ({
  id,
  run_id: null,
  kind: 'research',
  target_type: 'person',
  target_id: personIds[0],
  payload_json: JSON.stringify({ key: `${detector}|${id}`, detector, personIds, action: { type: 'todo', personId: personIds[0] } }),
  evidence_json: JSON.stringify({ score: 60, signals: [{ key: 'gap', params: { from: 1, to: 40, years: 39 } }, 'nonsense'], verdict: 'likely', evidence: ['a', 3] }),
  confidence,
  explanation: null,
  status,
  reject_reason: null,
  decided_at: null,
  created_at: '2026-01-01T00:00:00.000Z',
})

const filter = (more: Partial<ResearchFilter> = {}): ResearchFilter => ({ kind: 'all', minConfidence: 0, includeDecided: false, ...more })
const proposals = (rows: AiProposalRow[]) => rows.map((r) => researchProposalOf(r)!)
const shownIds = (rows: AiProposalRow[], more: Partial<ResearchFilter>) => researchLists([], proposals(rows), filter(more)).proposals.map((p) => p.row.id)

describe('research panel lists', () => {
  it('offers at most ten non-living candidates of the chosen kind for judging', () => {
    const candidates = [candidate(0, 'lifeGap', true), ...Array.from({ length: 12 }, (_, n) => candidate(n + 1)), candidate(99, 'dateConflict')]
    const all = researchLists(candidates, [], filter())
    expect(all.candidates).toHaveLength(14)
    expect(all.judgeKeys).toEqual(Array.from({ length: 10 }, (_, n) => `lifeGap|p${n + 1}`))
    const conflicts = researchLists(candidates, [], filter({ kind: 'dateConflict' }))
    expect([conflicts.candidates.length, conflicts.judgeKeys]).toEqual([1, ['dateConflict|p99']])
    expect(researchLists([candidate(1, 'lifeGap', true)], [], filter()).judgeKeys).toEqual([])
  })

  it.each<[string, Partial<ResearchFilter>, string[]]>([
    ['open and later only by default', {}, ['open', 'later', 'low', 'none']],
    ['decided ones too on request', { includeDecided: true }, ['open', 'later', 'accepted', 'rejected', 'low', 'none']],
    ['a minimum of 50 hides 0.49 and a missing confidence', { minConfidence: 50 }, ['open', 'later']],
    ['a minimum of 29 keeps 0.29', { minConfidence: 29 }, ['open', 'later', 'low']],
    ['another kind hides them all', { kind: 'looseChild' }, []],
    ['another person hides them all', { personId: 'p2' }, []],
  ])('shows %s', (_name, more, expected) => {
    const rows = [row('open', 'open', 0.9), row('later', 'later', 0.5), row('accepted', 'accepted', 0.9), row('rejected', 'rejected', 0.9), row('low', 'open', 0.29), row('none', 'open', null)]
    expect(shownIds(rows, more)).toEqual(expected)
  })

  it('reads the evidence keeping only well-formed signals and texts', () => {
    expect(researchProposalOf(row('a', 'open', 1))).toMatchObject({ verdict: 'likely', evidence: ['a'], signals: [{ key: 'gap' }] })
  })

  // Rows come from tree files: nothing stored may make reading them throw.
  it.each<[string, Pick<AiProposalRow, 'payload_json'> | Pick<AiProposalRow, 'evidence_json'>, object | null]>([
    ['a payload that is no JSON', { payload_json: '{"key":' }, null],
    ['a payload of null', { payload_json: 'null' }, null],
    ['evidence that is no JSON', { evidence_json: '{"verdict":' }, { verdict: null, evidence: [], signals: [] }],
    ['evidence of null', { evidence_json: 'null' }, { verdict: null, evidence: [], signals: [] }],
    ['evidence that is a list', { evidence_json: '["likely"]' }, { verdict: null, evidence: [], signals: [] }],
    ['no evidence', { evidence_json: null }, { verdict: null, evidence: [], signals: [] }],
    ['evidence of the wrong shapes', { evidence_json: '{"verdict":1,"evidence":"a","signals":{"key":"gap"}}' }, { verdict: null, evidence: [], signals: [] }],
  ])('reads a row with %s', (_name, stored, read) => {
    const proposal = researchProposalOf({ ...row('a', 'open', 1), ...stored })
    if (read === null) expect(proposal).toBeNull()
    else expect(proposal).toMatchObject(read)
  })
})

describe('reading a research payload', () => {
  const witness = { type: 'linkWitness', participantId: 'w', personId: 'p', relation: 'father', beforePersonId: null, beforeRelation: null }
  it.each<[string, unknown]>([
    ['no object', 'todo'],
    ['an unknown detector', { key: 'k', detector: 'guess', personIds: [], action: { type: 'todo', personId: 'p' } }],
    ['an unknown action', { key: 'k', detector: 'lifeGap', personIds: [], action: { type: 'delete', personId: 'p' } }],
    ['a todo without person', { key: 'k', detector: 'lifeGap', personIds: [], action: { type: 'todo' } }],
    ['a child without couple', { key: 'k', detector: 'looseChild', personIds: [], action: { type: 'addChild', childId: 'c' } }],
    ['an unknown relation word', { key: 'k', detector: 'witnessRelative', personIds: [], action: { ...witness, relation: 'cousin' } }],
    ['a relation word from the prototype', { key: 'k', detector: 'witnessRelative', personIds: [], action: { ...witness, relation: 'constructor' } }],
    ['a before-person that is no text', { key: 'k', detector: 'witnessRelative', personIds: [], action: { ...witness, beforePersonId: 3 } }],
  ])('refuses %s', (_name, payload) => {
    expect(readResearchPayload(payload)).toBeNull()
  })

  it('keeps a well-formed witness link', () => {
    expect(readResearchPayload({ key: 'k', detector: 'witnessRelative', personIds: ['a', 7, 'b'], action: witness })).toEqual({ key: 'k', detector: 'witnessRelative', personIds: ['a', 'b'], action: witness })
  })
})
