import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../core/AiError'
import { defaultAiSettings, type AiSettings } from '../core/settings'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { listAiProposals } from '../proposals'
import type { AiFeatureContext } from '../stores/ai'
import { reviewDuplicatePairs, type DuplicatePlan } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await seedPairs()
})

const birth = (owner: string, date: string): Row => ({ id: `b-${owner}`, owner_type: 'person', owner_id: owner, type: 'BIRT', date_kind: 'exact', date1: date })

/**
 * Three pairs of one man entered twice, born long ago (Jan j1/j2, Klaas k1/k2, Sietse
 * s1/s2), and a pair born in 2001 (Piet p1/p2), protected as living. j2 has one fact
 * more than j1; j1 has a son Wim born 2010, protected too.
 */
async function seedPairs(): Promise<void> {
  const people: [string, string, string, string][] = [
    ['j1', 'Jan', 'Visser', '1850-03-01'],
    ['j2', 'Jan', 'Visser', '1850-03-01'],
    ['k1', 'Klaas', 'Bakker', '1861-05-02'],
    ['k2', 'Klaas', 'Bakker', '1861-05-02'],
    ['s1', 'Sietse', 'Hoekstra', '1870-07-03'],
    ['s2', 'Sietse', 'Hoekstra', '1870-07-03'],
    ['p1', 'Piet', 'de Vries', '2001-01-04'],
    ['p2', 'Piet', 'de Vries', '2001-01-04'],
    ['w', 'Wim', 'Visser', '2010-02-02'],
  ]
  await insertRows(tree.db, [
    ['persons', people.map(([id]) => ({ id, sex: id === 'j1' ? 'U' : 'M' }))],
    ['names', people.map(([id, given, surname]) => ({ id: `n-${id}`, person_id: id, given, surname, is_primary: 1 }))],
    ['facts', [...people.map(([id, , , date]) => birth(id, date)), { id: 'o-j2', owner_type: 'person', owner_id: 'j2', type: 'OCCU', description: 'smid', sort_order: 1 }]],
    ['parent_child', [{ id: 'pc-w', child_id: 'w', parent_id: 'j1' }]],
  ])
}

const settings: AiSettings = { ...defaultAiSettings, model: 'claude-sonnet-5-5' }
const now = new Date('2026-05-01T12:00:00Z')
const context = (provider: FakeProvider, more: Partial<AiSettings> = {}): AiFeatureContext => ({
  db: tree.db,
  bus: tree.bus,
  provider,
  settings: { ...settings, ...more },
  now,
})

const same = { verdict: 'same', confidence: 0.9, explanation: 'Zelfde geboorte.', decisiveFacts: ['geboren 1 maart 1850'] }
const different = { verdict: 'different', confidence: 0.8, explanation: 'Andere ouders.', decisiveFacts: [] }
const pairsOf = (provider: FakeProvider) => provider.requests.map((request) => JSON.parse(request.payload.text) as { recordA: Row; recordB: Row })
const runRows = () => tree.db.query('SELECT feature, status, error, input_tokens FROM ai_runs')

describe('judging duplicate pairs', () => {
  it('judges the new pairs once, skipping protected ones, and stores one proposal per verdict', async () => {
    const provider = fakeProvider([same, different, same])
    const plans: DuplicatePlan[] = []
    const progress: [number, number][] = []
    const result = await reviewDuplicatePairs(context(provider), {
      confirm: async (plan) => (plans.push(plan), true),
      onProgress: (done, total) => progress.push([done, total]),
    })

    expect(result).toMatchObject({ status: 'done', reviewed: 3, failed: 0, skippedKnown: 0, skippedLiving: [{ a: 'p1', b: 'p2' }] })
    expect(plans).toHaveLength(1)
    expect(plans[0].pairs).toBe(3)
    expect(plans[0].payloads).toEqual(provider.requests.map((request) => request.payload.text))
    expect(progress).toEqual([[0, 3], [1, 3], [2, 3], [3, 3]])
    // Nobody of the protected pair went out, and the protected son only as protected.
    const sent = provider.requests.map((request) => request.payload.text).join('\n')
    expect(sent).not.toContain('Piet')
    expect(sent).not.toContain('Wim')
    const jan = pairsOf(provider).find((pair) => pair.recordA.name === 'Jan Visser')!
    expect([jan.recordA.children, jan.recordB.children]).toContainEqual([{ protected: true }])
    expect(provider.requests[0]).toMatchObject({ temperature: 0, maxOutputTokens: 400, model: 'claude-sonnet-5-5' })

    const proposals = await listAiProposals(tree.db, { kind: 'duplicate' })
    expect(proposals.map((row) => row.id).sort()).toEqual([...result.proposalIds].sort())
    const janProposal = proposals.find((row) => JSON.parse(row.payload_json).keepId === 'j2')!
    // j2 has more facts and is kept; j1's unknown sex leaves nothing to take.
    expect(JSON.parse(janProposal.payload_json)).toEqual({ keepId: 'j2', dropId: 'j1', verdict: 'same', action: 'merge', choices: { primaryName: 'keep', vitals: {} } })
    expect(janProposal).toMatchObject({ target_type: 'person', target_id: 'j2', confidence: 0.9, explanation: 'Zelfde geboorte.', status: 'open' })
    expect(JSON.parse(janProposal.evidence_json!)).toMatchObject({ decisiveFacts: ['geboren 1 maart 1850'], score: expect.any(Number) })
    const notSame = proposals.map((row) => JSON.parse(row.payload_json)).find((payload) => payload.verdict === 'different')
    expect(notSame).not.toHaveProperty('choices')
    expect(notSame.action).toBe('notSame')
    expect(await runRows()).toEqual([{ feature: 'duplicates', status: 'done', error: null, input_tokens: 3000 }])
    expect(await tree.db.query('SELECT COUNT(*) AS n FROM ai_usage')).toEqual([{ n: 3 }])

    // Judged pairs are known now, in any status but stale.
    const again = await reviewDuplicatePairs(context(fakeProvider([])))
    expect(again).toMatchObject({ status: 'done', reviewed: 0, skippedKnown: 3, runId: null })
    await tree.db.executeBatch([{ sql: "UPDATE ai_proposals SET status = 'stale' WHERE id = ?", params: [janProposal.id] }])
    const third = fakeProvider([same])
    expect(await reviewDuplicatePairs(context(third))).toMatchObject({ reviewed: 1, skippedKnown: 2 })
    expect(pairsOf(third)[0].recordA.name).toBe('Jan Visser')
  })

  it('judges only the given pairs and never sends a protected one, even when asked', async () => {
    const provider = fakeProvider([same])
    const result = await reviewDuplicatePairs(context(provider), { pairs: [{ a: 'k2', b: 'k1' }, { a: 'p1', b: 'p2' }], maxPairs: 2 })
    expect(result).toMatchObject({ reviewed: 1, skippedLiving: [{ a: 'p1', b: 'p2' }] })
    expect(pairsOf(provider).map((pair) => pair.recordA.name)).toEqual(['Klaas Bakker'])
  })

  it('stops at maxPairs, and a declined plan sends nothing', async () => {
    const declined = fakeProvider([])
    expect((await reviewDuplicatePairs(context(declined), { confirm: async () => false })).status).toBe('declined')
    expect(declined.requests).toEqual([])
    expect(await runRows()).toEqual([])
    const provider = fakeProvider([same, same])
    expect((await reviewDuplicatePairs(context(provider), { maxPairs: 2 })).reviewed).toBe(2)
  })

  it('throws the budget error before anything is sent when the month cannot pay the plan', async () => {
    const provider = fakeProvider([same])
    await expect(reviewDuplicatePairs(context(provider, { monthlyBudgetEur: 0.000001 }))).rejects.toThrow(new AiError('budget', 'monthly budget: €0.00 left'))
    expect(provider.requests).toEqual([])
  })

  it('stops at the run\'s cost limit and keeps what was judged', async () => {
    let perPair = 0
    await reviewDuplicatePairs(context(fakeProvider([])), { confirm: async (plan) => ((perPair = plan.estimate.costEur / plan.pairs), false) })
    const result = await reviewDuplicatePairs(context(fakeProvider([same, same, same])), { limitEur: perPair * 1.01 })
    expect(result).toMatchObject({ status: 'budget', reviewed: 1 })
    expect((await runRows())[0].status).toBe('cancelled')
  })

  it('stops when cancelled and keeps what was judged', async () => {
    const controller = new AbortController()
    const provider = fakeProvider([same, same, same], () => controller.abort())
    const result = await reviewDuplicatePairs(context(provider), { signal: controller.signal })
    expect(result).toMatchObject({ status: 'cancelled', reviewed: 1 })
    expect(await listAiProposals(tree.db)).toHaveLength(1)
    expect(await runRows()).toMatchObject([{ status: 'cancelled', error: 'cancelled' }])
  })

  it('counts an answer of the wrong shape as failed and goes on', async () => {
    const result = await reviewDuplicatePairs(context(fakeProvider([{ verdict: 'perhaps' }, same, same])))
    expect(result).toMatchObject({ status: 'done', reviewed: 2, failed: 1 })
    expect(await runRows()).toMatchObject([{ status: 'done', error: 'duplicate verdict has the wrong shape' }])
  })

  it('throws when the first request fails, and after a judged pair ends failed without throwing', async () => {
    await expect(reviewDuplicatePairs(context(fakeProvider([new AiError('auth', 'bad key')])))).rejects.toThrow('bad key')
    expect(await runRows()).toMatchObject([{ status: 'failed', error: 'auth' }])
    const result = await reviewDuplicatePairs(context(fakeProvider([same, new AiError('network')])))
    expect(result).toMatchObject({ status: 'failed', error: 'network', reviewed: 1 })
  })

  it('raises a fault outside the AI at once, with the run ended as failed', async () => {
    await expect(reviewDuplicatePairs(context(fakeProvider([new Error('disk full')])))).rejects.toThrow('disk full')
    expect(await runRows()).toMatchObject([{ status: 'failed', error: 'disk full' }])
  })
})
