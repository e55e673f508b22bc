import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { loggedLabels } from '@/records/testing/recordRows'
import { fullDump } from '@/search/testing/fullDump'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../core/AiError'
import { planImageTiles } from '../core/images'
import type { AiSettings } from '../core/settings'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { acceptAiProposal, listAiProposals } from '../proposals'
import { isReleasedImage } from '../redaction'
import { testFeatureContext } from '../stores/testing/featureContext'
import { seedScans } from './testing/transcriptFixture'
import { findTranscriptNote, loadMediaContext, transcribeScan, transcriptionWarning, type TranscriptionConfirmation, type TranscriptionImage } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const now = new Date('2026-12-14T12:00:00Z')

beforeEach(async () => {
  await seedScans(tree.db)
})

const visionProvider = (steps: unknown[]): FakeProvider => {
  const provider = fakeProvider(steps)
  return { ...provider, capabilities: { ...provider.capabilities, vision: true } }
}

const context = (provider: FakeProvider, more: Partial<AiSettings> = {}) => testFeatureContext(tree, provider, now, more)

/** The tiles the scan of a picture of this size is cut into, with stand-in JPEG data. */
function scanOf(mediaId: string, width: number, height: number): TranscriptionImage {
  const plan = planImageTiles(width, height)
  const tiles = plan.tiles.map((tile) => ({ mediaType: 'image/jpeg', data: 'AAAA', width: tile.width, height: tile.height }))
  return { mediaId, original: { width, height }, tiles, resized: plan.resized }
}

const answer = {
  lines: [
    { text: 'Anno 1833 den 10 maart', uncertain: false },
    { text: 'is gedoopt Jan, zoon van Hendrik', uncertain: false },
    { text: 'getuige Grietje [...]', uncertain: true },
  ],
}

const runs = () => tree.db.query('SELECT feature, model, status, error FROM ai_runs')

describe('transcribing a scan', () => {
  it.each([
    [1000, 800, 1],
    [3000, 2000, 2],
    [2000, 6000, 3],
  ])('sends a %d×%d scan as %d confirmed image(s) once and keeps the transcript as an open proposal', async (width, height, tiles) => {
    const provider = visionProvider([answer])
    const shown: TranscriptionConfirmation[] = []
    const image = scanOf('register', width, height)
    const result = await transcribeScan(context(provider), { mediaId: 'register', image, confirm: async (confirmation) => (shown.push(confirmation), true) })
    expect(result.status).toBe('done')
    if (result.status !== 'done') return
    const [request] = provider.requests
    expect(provider.requests).toHaveLength(1)
    expect(request.images).toHaveLength(tiles)
    expect(request.images!.every(isReleasedImage)).toBe(true)
    expect(request.images!.every((tile) => Math.max(tile.width, tile.height) <= 1568)).toBe(true)
    expect(JSON.parse(request.payload.text)).toEqual({ file: { images: tiles, title: 'Doop Jan de Vries', description: 'Doopboek, blad 12', year: 1833 } })
    expect([request.maxOutputTokens, request.temperature, request.model]).toEqual([4000, 0, 'claude-sonnet-5-5'])
    expect(shown).toHaveLength(1)
    expect(shown[0]).toMatchObject({ payload: request.payload.text, images: image.tiles, warning: null })
    expect(result.text.split('\n').slice(2)).toEqual(['Anno 1833 den 10 maart', 'is gedoopt Jan, zoon van Hendrik', 'getuige Grietje [...] [?]'])

    const [row] = await listAiProposals(tree.db, { kind: 'transcript' })
    expect(row).toMatchObject({ id: result.proposalId, target_type: 'media', target_id: 'register', status: 'open' })
    expect(row.confidence).toBeCloseTo(2 / 3)
    expect(JSON.parse(row.payload_json)).toEqual({ mediaId: 'register', text: result.text })
    expect(JSON.parse(row.evidence_json!)).toEqual({ mediaId: 'register', region: null, tiles, lines: 3, uncertain: 1 })
    expect(await runs()).toEqual([{ feature: 'transcribe', model: 'claude-sonnet-5-5', status: 'done', error: null }])
  })

  it.each([
    ['a protected person', 'piet-scan', 'protected'],
    ['a record under a hundred years old', 'recent', 'young'],
    ['an old record', 'register', null],
  ])('asks first with the warning for %s, and a no sends nothing', async (_case, mediaId, warning) => {
    const provider = visionProvider([answer])
    const shown: TranscriptionConfirmation[] = []
    const result = await transcribeScan(context(provider), { mediaId, image: scanOf(mediaId, 1000, 800), confirm: async (confirmation) => (shown.push(confirmation), false) })
    expect(result).toEqual({ status: 'declined', costEur: 0 })
    expect(shown.map((confirmation) => confirmation.warning)).toEqual([warning])
    expect([provider.requests, await runs()]).toEqual([[], []])
  })

  it('keeps the protected person out of what is sent', async () => {
    await tree.db.executeBatch([{ sql: "UPDATE media SET description = 'Piet Jansen, zoon van Jan' WHERE id = 'piet-scan'", params: [] }])
    const provider = visionProvider([answer])
    await transcribeScan(context(provider), { mediaId: 'piet-scan', image: scanOf('piet-scan', 1000, 800), confirm: async () => true })
    expect(provider.requests[0].payload.text).not.toMatch(/Piet|Jansen/)
  })

  it('sends nothing when a yes comes after the run was cancelled, or the answer is not exactly true', async () => {
    const provider = visionProvider([answer])
    const cancelled = new AbortController()
    const image = scanOf('register', 1000, 800)
    const confirm = async () => (cancelled.abort(), true)
    expect(await transcribeScan(context(provider), { mediaId: 'register', image, confirm, signal: cancelled.signal })).toEqual({ status: 'declined', costEur: 0 })
    expect(await transcribeScan(context(provider), { mediaId: 'register', image, confirm: async () => 'yes' as unknown as boolean })).toEqual({ status: 'declined', costEur: 0 })
    expect([provider.requests, await runs()]).toEqual([[], []])
  })

  it.each([
    ['a model without vision', fakeProvider([answer]), scanOf('register', 1000, 800), {}, new AiError('bad_request', 'this model cannot read images')],
    ['an image of another file', visionProvider([answer]), scanOf('recent', 1000, 800), {}, new Error('image belongs to another file')],
    ['an image over the limits', visionProvider([answer]), { ...scanOf('register', 1000, 800), tiles: [{ mediaType: 'image/jpeg', data: 'AAAA', width: 1569, height: 10 }] }, {}, new AiError('bad_request', 'image is larger than the provider limit')],
    ['a request above the budget', visionProvider([answer]), scanOf('register', 1000, 800), { monthlyBudgetEur: 0.0001 }, new AiError('budget', 'monthly budget: €0.00 left')],
  ])('refuses %s before asking', async (_case, provider, image, settings, error) => {
    let asked = false
    await expect(transcribeScan(context(provider, settings), { mediaId: 'register', image, confirm: async () => (asked = true) })).rejects.toEqual(error)
    expect([asked, provider.requests, await runs()]).toEqual([false, [], []])
  })

  it.each([[{ lines: [{ text: '  ', uncertain: false }] }], [{ lines: 'nothing' }], [new AiError('network', 'down')]])(
    'books an answer without a transcript (%j) as a failed run and makes no proposal',
    async (reply) => {
      const provider = visionProvider([reply])
      await expect(transcribeScan(context(provider), { mediaId: 'register', image: scanOf('register', 1000, 800), confirm: async () => true })).rejects.toBeInstanceOf(AiError)
      expect((await runs()).map((run) => run.status)).toEqual(['failed'])
      expect(await listAiProposals(tree.db)).toEqual([])
    },
  )
})

describe('what a media item is linked to', () => {
  it('collects persons once, in link order, through facts and relationships, skipping a missing fact', async () => {
    const context = await loadMediaContext(tree.db, 'marriage')
    expect(context?.personIds).toEqual(['jan', 'aaltje'])
    expect(context?.facts).toEqual([{ id: 'f-marr', type: 'MARR', year: 1858, owners: ['jan', 'aaltje'] }])
    expect(await loadMediaContext(tree.db, 'nothing')).toBeNull()
    expect(await transcriptionWarning(tree.db, 'nothing', now)).toBeNull()
  })

  it.each([
    ['1926', null],
    ['1927', 'young'],
  ])('treats a record of %s as %s in 2026', async (date1, warning) => {
    await tree.db.executeBatch([{ sql: 'UPDATE media SET date1 = ? WHERE id = ?', params: [date1, 'recent'] }])
    expect(await transcriptionWarning(tree.db, 'recent', now)).toBe(warning)
  })
})

describe('saving a transcript', () => {
  it('writes the transcript note on accepting, replaces it on a second save, and each undo restores the tree', async () => {
    const provider = visionProvider([answer, { lines: [{ text: 'Tweede lezing', uncertain: false }] }])
    const run = async () => {
      const result = await transcribeScan(context(provider), { mediaId: 'register', image: scanOf('register', 1000, 800), confirm: async () => true })
      if (result.status !== 'done') throw new Error('no transcript')
      return result
    }
    const first = await run()
    const before = await fullDump(tree.db)
    expect(await acceptAiProposal(tree.bus, tree.db, first.proposalId)).toEqual({ applied: true, status: 'accepted' })
    expect(await findTranscriptNote(tree.db, 'register')).toMatchObject({ text: first.text })
    const second = await run()
    const saved = await fullDump(tree.db)
    expect(await acceptAiProposal(tree.bus, tree.db, second.proposalId)).toEqual({ applied: true, status: 'accepted' })
    expect(await tree.db.query("SELECT text FROM notes WHERE field = 'ai:transcript'")).toEqual([{ text: second.text }])
    expect(await loggedLabels(tree.db)).toEqual(['AI-voorstel geaccepteerd'])
    const comparable = async () => ({ ...(await fullDump(tree.db)), ai_provenance: [], search_index: [] })
    await tree.bus.undo()
    expect(await comparable()).toEqual({ ...saved, ai_provenance: [], search_index: [] })
    await tree.bus.undo()
    expect({ ...(await comparable()), ai_proposals: [], ai_runs: [], ai_usage: [] }).toEqual({ ...before, ai_provenance: [], search_index: [], ai_proposals: [], ai_runs: [], ai_usage: [] })
  })

  it('goes stale when the media item is gone', async () => {
    const result = await transcribeScan(context(visionProvider([answer])), { mediaId: 'register', image: scanOf('register', 1000, 800), confirm: async () => true })
    if (result.status !== 'done') throw new Error('no transcript')
    await tree.db.executeBatch([{ sql: "DELETE FROM media WHERE id = 'register'", params: [] }])
    expect(await acceptAiProposal(tree.bus, tree.db, result.proposalId)).toEqual({ applied: false, status: 'stale' })
    expect(await findTranscriptNote(tree.db, 'register')).toBeNull()
  })
})
