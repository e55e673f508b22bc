import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import { fullDump } from '@/search/testing/fullDump'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../core/AiError'
import type { AiSettings } from '../core/settings'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { acceptAiProposal, getAiProposal, listAiProposals } from '../proposals'
import { testFeatureContext } from '../stores/testing/featureContext'
import { storyPanelData } from './queries/storyPanelData'
import { seedStoryFamily } from './testing/storyFixture'
import { writeLifeStory, type StoryConfirmation, type StoryEvidence, type StoryPayload } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await seedStoryFamily(tree.db)
})

const now = new Date('2026-12-17T12:00:00Z')
const context = (provider: FakeProvider, more: Partial<AiSettings> = {}) => testFeatureContext(tree, provider, now, more)

const answer = {
  sentences: [
    { text: 'Jan de Vries werd op 3 maart 1833 geboren in Sneek.', refs: ['F2'], paragraph: true },
    { text: 'Hij trouwde in 1857 met Aaltje Bakker.', refs: ['F3'] },
    { text: 'In die tijd heerste er cholera.', refs: ['H1'], paragraph: true },
  ],
  unknown: [{ text: 'Waar hij overleed is niet bekend.', refs: [] }],
}

const runs = () => tree.db.query('SELECT feature, model, status, error FROM ai_runs')
const usageCount = async () => (await tree.db.query('SELECT id FROM ai_usage')).length

describe('writing a life story', () => {
  it('sends the sealed register once after confirmation and keeps the checked story as an open proposal', async () => {
    const provider = fakeProvider([answer])
    const shown: StoryConfirmation[] = []
    const result = await writeLifeStory(context(provider), {
      personId: 'jan',
      options: { length: 'long', style: 'children' },
      confirm: async (confirmation) => {
        shown.push(confirmation)
        return true
      },
    })
    expect(result.status).toBe('done')
    if (result.status !== 'done') return
    const [request] = provider.requests
    expect(provider.requests).toHaveLength(1)
    expect(shown.map((confirmation) => confirmation.payload)).toEqual([request.payload.text])
    // The protected partner's name in a description is replaced before anything leaves.
    expect(request.payload.text).toContain('woonde bij')
    expect(request.payload.text).not.toContain('Piet')
    expect([request.maxOutputTokens, request.temperature, request.model]).toEqual([3000, 0.3, 'claude-sonnet-5-5'])
    expect(request.system).toContain('a child of about ten')
    expect(request.system).toContain('Write every sentence in Dutch.')

    expect(result.story.flagged).toBe(1)
    expect(result.story.sentences[1].issues).toEqual([{ kind: 'number', value: '1857' }])
    expect(result.text).toContain('Hij trouwde in 1857 met Aaltje Bakker. [F3] [zonder onderbouwing]')
    expect(result.text).toContain('[H1] Choleraepidemie (1832–1833); historische context, niet geverifieerd')
    const [row] = await listAiProposals(tree.db, { kind: 'story' })
    expect(row).toMatchObject({ id: result.proposalId, target_type: 'person', target_id: 'jan', status: 'open' })
    expect(row.confidence).toBeCloseTo(2 / 3)
    const payload = JSON.parse(row.payload_json) as StoryPayload
    expect(payload).toEqual({ personId: 'jan', text: result.text, options: { style: 'children', length: 'long', language: 'nl', history: true } })
    const evidence = JSON.parse(row.evidence_json!) as StoryEvidence
    expect(evidence.flagged).toBe(1)
    expect(evidence.refs.find((ref) => ref.ref === 'F2')).toEqual({ ref: 'F2', kind: 'fact', factId: 'f-birth' })
    expect(await runs()).toEqual([{ feature: 'story', model: 'claude-sonnet-5-5', status: 'done', error: null }])
    expect(await usageCount()).toBe(1)
  })

  it.each([
    ['a living person', 'piet', 'living'],
    ['a missing person', 'nobody', 'missing'],
  ])('refuses %s before anything is built or sent', async (_case, personId, refusal) => {
    const provider = fakeProvider([answer])
    let asked = false
    const result = await writeLifeStory(context(provider), { personId, confirm: async () => (asked = true) })
    expect(result).toEqual({ status: 'refused', refusal, costEur: 0 })
    expect([asked, provider.requests, await runs()]).toEqual([false, [], []])
  })

  it('sends nothing when the preview is declined or the run cancelled', async () => {
    const provider = fakeProvider([answer])
    const cancelled = new AbortController()
    cancelled.abort()
    expect(await writeLifeStory(context(provider), { personId: 'jan', confirm: async () => false })).toEqual({ status: 'declined' })
    expect(await writeLifeStory(context(provider), { personId: 'jan', signal: cancelled.signal })).toEqual({ status: 'declined' })
    expect([provider.requests, await runs()]).toEqual([[], []])
  })

  it('refuses a request above the monthly budget with what is left', async () => {
    const provider = fakeProvider([answer])
    await expect(writeLifeStory(context(provider, { monthlyBudgetEur: 0.0001 }), { personId: 'jan' })).rejects.toEqual(
      new AiError('budget', 'monthly budget: €0.00 left'),
    )
    expect(provider.requests).toEqual([])
  })

  it('books an unsupported story as a failed run and makes no proposal', async () => {
    const provider = fakeProvider([{ sentences: [{ text: 'Hij werd in 1700 geboren.', refs: ['F2'] }], unknown: [] }])
    await expect(writeLifeStory(context(provider), { personId: 'jan' })).rejects.toEqual(
      new AiError('bad_response', 'no sentence of the story is supported by the register'),
    )
    expect(await runs()).toEqual([{ feature: 'story', model: 'claude-sonnet-5-5', status: 'failed', error: 'bad_response' }])
    expect(await usageCount()).toBe(1)
    expect(await listAiProposals(tree.db)).toEqual([])
  })
})

describe('saving a story', () => {
  async function draft(): Promise<string> {
    const result = await writeLifeStory(context(fakeProvider([answer])), { personId: 'jan' })
    if (result.status !== 'done') throw new Error('no story')
    return result.proposalId
  }

  it('replaces the first AI story note on accepting, leaves other notes, and one undo restores everything', async () => {
    await insertRows(tree.db, [
      [
        'notes',
        [
          { id: 'old-story', target_type: 'person', target_id: 'jan', field: 'ai:story', text: 'Oud verhaal', sort_order: 0 },
          { id: 'general', target_type: 'person', target_id: 'jan', field: null, text: 'Gewone notitie', sort_order: 0 },
        ],
      ],
    ])
    const id = await draft()
    expect((await storyPanelData(tree.db, 'jan', now)).saved).toBe('Oud verhaal')
    const before = await fullDump(tree.db)
    expect(await acceptAiProposal(tree.bus, tree.db, id)).toEqual({ applied: true, status: 'accepted' })
    const data = await storyPanelData(tree.db, 'jan', now)
    expect(data.draft).toBeNull()
    expect(data.saved).toBe(JSON.parse((await getAiProposal(tree.db, id))!.payload_json).text)
    expect(await tree.db.query("SELECT id FROM notes WHERE field = 'ai:story'")).toEqual([{ id: 'old-story' }])
    expect(await loggedLabels(tree.db)).toEqual(['AI-voorstel geaccepteerd'])
    await tree.bus.undo()
    expect({ ...(await fullDump(tree.db)), ai_provenance: [], search_index: [] }).toEqual({ ...before, ai_provenance: [], search_index: [] })
  })

  it('shows the newest open draft, refuses living persons in the panel, and goes stale when the person is gone', async () => {
    await draft()
    const newer = await draft()
    const data = await storyPanelData(tree.db, 'jan', now)
    expect(data).toMatchObject({ refusal: null, saved: null, draft: { id: newer, flagged: 1 } })
    expect((await storyPanelData(tree.db, 'piet', now)).refusal).toBe('living')
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'jan'", params: [] }])
    expect(await acceptAiProposal(tree.bus, tree.db, newer)).toEqual({ applied: false, status: 'stale' })
    expect(await tree.db.query("SELECT id FROM notes WHERE field = 'ai:story'")).toEqual([])
  })
})
