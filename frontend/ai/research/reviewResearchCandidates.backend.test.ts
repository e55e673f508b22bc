import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../core/AiError'
import { defaultAiSettings, type AiSettings } from '../core/settings'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { acceptAiProposal, createAiProposals, getAiProposal, listAiProposals } from '../proposals'
import type { AiFeatureContext } from '../stores/ai'
import { findResearchCandidates, reviewResearchCandidates, type ResearchPlan } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await seed()
})

const fact = (id: string, owner: string, type: string, date: string, more: Row = {}): Row => ({
  id,
  owner_type: 'person',
  owner_id: owner,
  type,
  date_kind: 'exact',
  date1: date,
  ...more,
})

/**
 * Jan Visser (1800–1870) and Grietje Bakker (1805–1880), married 1825, with son Klaas
 * (1830), at whose baptism Jan is a witness without relation; Pieter Visser (1835) stands
 * alone; Klaas's son Levend (2001, recorded born twice) is protected.
 */
async function seed(): Promise<void> {
  const people: [string, string, string, string][] = [
    ['jan', 'M', 'Jan', 'Visser'],
    ['griet', 'F', 'Grietje', 'Bakker'],
    ['klaas', 'M', 'Klaas', 'Visser'],
    ['x', 'M', 'Pieter', 'Visser'],
    ['levend', 'M', 'Levend', 'Visser'],
  ]
  await insertRows(tree.db, [
    ['persons', people.map(([id, sex]) => ({ id, sex }))],
    ['names', people.map(([id, , given, surname]) => ({ id: `n-${id}`, person_id: id, given, surname, is_primary: 1 }))],
    ['relationships', [{ id: 'r1', person1_id: 'jan', person2_id: 'griet' }]],
    [
      'facts',
      [
        fact('b-jan', 'jan', 'BIRT', '1800-01-01'),
        fact('d-jan', 'jan', 'DEAT', '1870-01-01'),
        fact('b-griet', 'griet', 'BIRT', '1805-01-01'),
        fact('d-griet', 'griet', 'DEAT', '1880-01-01'),
        fact('b-klaas', 'klaas', 'BIRT', '1830-01-01'),
        fact('bapm', 'klaas', 'BAPM', '1830-01-08'),
        fact('b-x', 'x', 'BIRT', '1835-01-01'),
        fact('b-levend', 'levend', 'BIRT', '2001-01-01'),
        fact('b2-levend', 'levend', 'BIRT', '2003-01-01'),
        fact('marr', 'r1', 'MARR', '1825-01-01', { owner_type: 'relationship' }),
      ],
    ],
    [
      'parent_child',
      [
        { id: 'pc1', child_id: 'klaas', parent_id: 'jan', relationship_id: 'r1' },
        { id: 'pc2', child_id: 'klaas', parent_id: 'griet', relationship_id: 'r1' },
        { id: 'pc3', child_id: 'levend', parent_id: 'klaas' },
      ],
    ],
    ['fact_participants', [{ id: 'w1', fact_id: 'bapm', person_id: 'jan', role: 'witness' }]],
  ])
}

const settings: AiSettings = { ...defaultAiSettings, model: 'claude-sonnet-5-5' }
const now = new Date('2026-05-01T12:00:00Z')
const context = (provider: FakeProvider, more: Partial<AiSettings> = {}): AiFeatureContext => ({ db: tree.db, bus: tree.bus, provider, settings: { ...settings, ...more }, now })

const likely = (explanation = 'Zelfde achternaam en passende jaren.') => ({ verdict: 'likely', confidence: 0.8, explanation, evidence: ['geboren 1835'] })
const sentPayloads = (provider: FakeProvider) => provider.requests.map((request) => JSON.parse(request.payload.text) as Record<string, unknown>)
const keys = async () => (await findResearchCandidates(tree.db, { now })).map((candidate) => [candidate.key, candidate.score, candidate.living])
const db = () => tree.db

describe('research candidates of a tree', () => {
  it('lists every clue best first, marks the protected one, and drops those with a proposal until it goes stale', async () => {
    expect(await keys()).toEqual([
      ['looseChild|x|r1', 85, false],
      ['witnessRelative|w1|jan', 80, false],
      ['dateConflict|levend|twoDates', 70, true],
      ['lifeGap|griet|1830-1880', 65, false],
      ['lifeGap|jan|1830-1870', 55, false],
    ])
    const [id] = await createAiProposals(db(), null, [{ kind: 'research', payload: { key: 'lifeGap|jan|1830-1870' } }])
    expect((await keys()).map(([key]) => key)).not.toContain('lifeGap|jan|1830-1870')
    await db().executeBatch([{ sql: "UPDATE ai_proposals SET status = 'stale' WHERE id = ?", params: [id] }])
    expect((await keys()).map(([key]) => key)).toContain('lifeGap|jan|1830-1870')
  })

  it("keeps a person's own clues only", async () => {
    const forGriet = await findResearchCandidates(db(), { personId: 'griet', now })
    expect(forGriet.map((candidate) => candidate.key)).toEqual(['looseChild|x|r1', 'lifeGap|griet|1830-1880'])
  })
})

describe('judging research candidates', () => {
  it('sends each non-protected clue once with its roles and stores link and research proposals', async () => {
    const provider = fakeProvider([likely(), likely(), likely('Zoek in de bevolkingsregisters.'), likely()])
    const plans: ResearchPlan[] = []
    const result = await reviewResearchCandidates(context(provider), { confirm: async (plan) => (plans.push(plan), true) })

    expect(result).toMatchObject({ status: 'done', reviewed: 4, failed: 0, skippedLiving: 1 })
    expect(plans[0]).toMatchObject({ pairs: 4, payloads: provider.requests.map((request) => request.payload.text) })
    const sent = provider.requests.map((request) => request.payload.text).join('\n')
    expect(sent).not.toContain('Levend')
    const [loose, witness] = sentPayloads(provider)
    expect(loose).toMatchObject({
      detector: 'looseChild',
      signals: [{ signal: 'sameSurname' }, { signal: 'born', year: 1835 }, { signal: 'fatherAge', age: 35 }, { signal: 'motherAge', age: 30 }, { signal: 'withinSiblings', from: 1830, to: 1830 }, { signal: 'afterMarriage', year: 1825 }],
      persons: [
        { ref: 'P1', role: 'candidateChild', name: 'Pieter Visser' },
        { ref: 'P2', role: 'father', name: 'Jan Visser' },
        { ref: 'P3', role: 'mother', name: 'Grietje Bakker' },
      ],
    })
    // Klaas goes out with his protected son as protected only.
    expect(witness.persons).toMatchObject([{ role: 'person', name: 'Klaas Visser', children: [{ protected: true }] }, { role: 'participant' }])
    expect(provider.requests[0]).toMatchObject({ temperature: 0, maxOutputTokens: 400 })

    const rows = await listAiProposals(db())
    expect(rows.map((row) => [row.kind, row.target_id]).sort()).toEqual([['link', 'klaas'], ['link', 'x'], ['research', 'griet'], ['research', 'jan']])
    const gap = rows.find((row) => row.target_id === 'griet')!
    expect(JSON.parse(gap.payload_json)).toEqual({
      key: 'lifeGap|griet|1830-1880',
      detector: 'lifeGap',
      personIds: ['griet'],
      action: { type: 'todo', personId: 'griet' },
      text: 'Zoek in de bevolkingsregisters.',
    })
    expect(JSON.parse(gap.evidence_json!)).toMatchObject({ score: 65, verdict: 'likely', evidence: ['geboren 1835'], signals: [{ key: 'gap' }, { key: 'lifespan' }] })
    expect(JSON.parse(rows.find((row) => row.target_id === 'x')!.payload_json)).not.toHaveProperty('text')
    // Judged clues are known now; only the protected one is left, and it is never sent.
    const again = fakeProvider([])
    expect(await reviewResearchCandidates(context(again))).toMatchObject({ reviewed: 0, skippedLiving: 1, runId: null })
    expect(again.requests).toEqual([])
  })

  it('judges only the given keys, up to the maximum, and a declined plan sends nothing', async () => {
    const declined = fakeProvider([])
    expect((await reviewResearchCandidates(context(declined), { confirm: async () => false })).status).toBe('declined')
    expect(declined.requests).toEqual([])
    const provider = fakeProvider([likely()])
    const result = await reviewResearchCandidates(context(provider), { keys: ['lifeGap|jan|1830-1870', 'dateConflict|levend|twoDates', 'lifeGap|griet|1830-1880'], maxCandidates: 1 })
    expect(result).toMatchObject({ reviewed: 1, skippedLiving: 1 })
    expect(sentPayloads(provider)[0].detector).toBe('lifeGap')
    expect((await listAiProposals(db()))[0].target_id).toBe('griet')
  })

  it('throws the budget error before sending when the month cannot pay the plan', async () => {
    const provider = fakeProvider([likely()])
    await expect(reviewResearchCandidates(context(provider, { monthlyBudgetEur: 0.000001 }))).rejects.toThrow(new AiError('budget', 'monthly budget: €0.00 left'))
    expect(provider.requests).toEqual([])
  })

  it('counts an answer without an explanation as failed and goes on', async () => {
    const result = await reviewResearchCandidates(context(fakeProvider([{ verdict: 'likely', confidence: 2, explanation: '  ' }, { ...likely(), confidence: 'hoog' }])), { maxCandidates: 2 })
    expect(result).toMatchObject({ status: 'done', reviewed: 1, failed: 1 })
    expect((await listAiProposals(db()))[0].confidence).toBe(0)
  })
})

describe('accepting research proposals', () => {
  async function judged(keyPrefix: string, explanation?: string): Promise<string> {
    const candidate = (await findResearchCandidates(db(), { now })).find((c) => c.key.startsWith(keyPrefix))!
    await reviewResearchCandidates(context(fakeProvider([likely(explanation)])), { keys: [candidate.key] })
    const row = (await listAiProposals(db())).find((r) => JSON.parse(r.payload_json).key === candidate.key)!
    return row.id
  }
  const participant = async () => (await db().query('SELECT person_id, relation_text FROM fact_participants WHERE id = ?', ['w1']))[0]
  const parentsOfX = async () => (await db().query("SELECT parent_id FROM parent_child WHERE child_id = 'x' ORDER BY parent_id")).map((row) => row.parent_id)

  it('links the witness as relative in Dutch, and one undo restores the participant and the proposal', async () => {
    const id = await judged('witnessRelative')
    expect(await acceptAiProposal(tree.bus, db(), id)).toEqual({ applied: true, status: 'accepted' })
    expect(await participant()).toEqual({ person_id: 'jan', relation_text: 'vader' })
    await tree.bus.undo()
    expect(await participant()).toEqual({ person_id: 'jan', relation_text: null })
    expect((await getAiProposal(db(), id))?.status).toBe('open')
  })

  it('adds the loose child to the couple', async () => {
    const id = await judged('looseChild')
    expect((await acceptAiProposal(tree.bus, db(), id)).applied).toBe(true)
    expect(await parentsOfX()).toEqual(['griet', 'jan'])
    await tree.bus.undo()
    expect(await parentsOfX()).toEqual([])
  })

  it('puts a todo on the research list with the explanation, or "Uitzoeken" when it is blank', async () => {
    const id = await judged('lifeGap|jan', 'Zoek de volkstelling van 1850.')
    await acceptAiProposal(tree.bus, db(), id)
    const [blank] = await createAiProposals(db(), null, [{ kind: 'research', payload: { key: 'k', detector: 'lifeGap', personIds: ['griet'], action: { type: 'todo', personId: 'griet' }, text: '   ' } }])
    await acceptAiProposal(tree.bus, db(), blank)
    expect(await db().query('SELECT person_id, text FROM todos ORDER BY person_id')).toEqual([
      { person_id: 'griet', text: 'Uitzoeken' },
      { person_id: 'jan', text: 'Zoek de volkstelling van 1850.' },
    ])
  })

  it.each<[string, string, Row[]]>([
    ['the witness was linked to somebody else since', 'witnessRelative', [{ sql: "UPDATE fact_participants SET person_id = 'x' WHERE id = 'w1'" }]],
    ['the witness got a relation since', 'witnessRelative', [{ sql: "UPDATE fact_participants SET relation_text = 'oom' WHERE id = 'w1'" }]],
    ['the child got a parent from outside the couple', 'looseChild', [{ sql: "INSERT INTO parent_child (id, child_id, parent_id) VALUES ('pcx', 'x', 'klaas')" }]],
    [
      'the child got both parents',
      'looseChild',
      [{ sql: "INSERT INTO parent_child (id, child_id, parent_id) VALUES ('pcx1', 'x', 'jan'), ('pcx2', 'x', 'griet')" }],
    ],
    ['the child became an ancestor of the couple', 'looseChild', [{ sql: "INSERT INTO parent_child (id, child_id, parent_id) VALUES ('pcx', 'jan', 'x')" }]],
  ])('ends stale when %s', async (_case, prefix, statements) => {
    const id = await judged(prefix)
    await db().executeBatch(statements.map((statement) => ({ sql: String(statement.sql), params: [] })))
    expect(await acceptAiProposal(tree.bus, db(), id)).toEqual({ applied: false, status: 'stale' })
  })
})
