// A sentence's translation on a real tree: what is booked for each outcome.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import type { CommandBus } from '@/versions/CommandBus'
import { AiError } from '../../core/AiError'
import type { AiAnswer, AiRequest } from '../../core/request'
import { defaultAiSettings } from '../../core/settings'
import { sha256Hex } from '../../core/sha256Hex'
import type { AiFeatureContext } from '../../stores/ai'
import { runNlSearch } from './runNlSearch'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let db: TreeDb
let asked: AiRequest[]

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Zoek')).toBe(true)
  db = treeStore.tree!.db
  asked = []
})
afterEach(async () => {
  await treeStore.close()
})

/** A context whose provider answers `json` (or fails with it) and records what it was asked. */
function context(json: unknown, settings: Partial<typeof defaultAiSettings> = {}): AiFeatureContext {
  return {
    db,
    bus: null as unknown as CommandBus,
    settings: { ...defaultAiSettings, model: 'claude-haiku-5-5', ...settings },
    now: new Date(),
    provider: {
      id: 'anthropic',
      label: 'test',
      capabilities: { vision: false, jsonSchema: true, maxInputTokens: 200_000 },
      async complete(request): Promise<AiAnswer> {
        asked.push(request)
        if (json instanceof Error) throw json
        return { usage: { inputTokens: 900, outputTokens: 100 }, model: request.model ?? '', stopReason: 'end_turn', json }
      },
    },
  }
}

const runs = () => db.query('SELECT feature, model, status, input_tokens, output_tokens, error FROM ai_runs')
const usage = () => db.query<{ run_id: string; payload_hash: string }>('SELECT run_id, payload_hash FROM ai_usage')

const translation = {
  match: 'all',
  conditions: [
    { field: 'sex', op: 'eq', value: 'F' },
    { field: 'ageAtMarriage', op: 'lt', value: 20 },
  ],
  untranslated: [],
  explanation: 'Vrouwen die vóór hun twintigste trouwden.',
}

describe('translating a sentence', () => {
  it('sends only the sentence, after confirmation, and books the run and its usage', async () => {
    const shown: string[] = []
    const result = await runNlSearch(context(translation), {
      sentence: '  alle vrouwen die \n jong trouwden ',
      confirm: async ({ payload, aboveLimit }) => {
        shown.push(payload)
        return !aboveLimit
      },
    })
    expect(result).toMatchObject({ status: 'done', ast: { match: 'all', conditions: translation.conditions }, untranslated: [] })
    expect(result.costEur).toBeCloseTo(((900 * 1 + 100 * 5) / 1e6) * 0.92)
    const sent = JSON.stringify({ sentence: 'alle vrouwen die jong trouwden' })
    expect(shown).toEqual([sent])
    expect(asked.map((request) => [request.payload.text, request.maxOutputTokens, request.temperature, request.model])).toEqual([[sent, 600, 0, 'claude-haiku-5-5']])
    expect(await runs()).toEqual([{ feature: 'nlSearch', model: 'claude-haiku-5-5', status: 'done', input_tokens: 900, output_tokens: 100, error: null }])
    const [row] = await usage()
    expect(row.payload_hash).toBe(await sha256Hex(sent))
    expect(row.run_id).toEqual(expect.any(String))
  })

  it('gives the declined result and books nothing when the preview is declined or the run cancelled', async () => {
    const cancelled = new AbortController()
    cancelled.abort()
    for (const options of [{ confirm: async () => false }, { confirm: async () => true, signal: cancelled.signal }]) {
      expect(await runNlSearch(context(translation), { sentence: 'vrouwen', ...options })).toEqual({
        status: 'declined',
        ast: { match: 'all', conditions: [] },
        untranslated: [],
        explanation: '',
        costEur: 0,
      })
    }
    expect(asked).toEqual([])
    expect([await runs(), await usage()]).toEqual([[], []])
  })

  it.each([
    ['of blanks only', ' \t ', new AiError('bad_request', 'empty sentence')],
    ['of 501 characters after its blanks are made one', `${'x'.repeat(250)}   ${'y'.repeat(250)}`, new AiError('bad_request', 'sentence too long')],
  ])('refuses a sentence %s', async (_, sentence, error) => {
    await expect(runNlSearch(context(translation), { sentence })).rejects.toEqual(error)
    expect(await runs()).toEqual([])
  })

  it('refuses a request above the monthly budget with what is left', async () => {
    await expect(runNlSearch(context(translation, { monthlyBudgetEur: 0.0001 }), { sentence: 'vrouwen' })).rejects.toEqual(
      new AiError('budget', 'monthly budget: €0.00 left'),
    )
    expect(asked).toEqual([])
  })

  it('books an unusable answer as a failed run, and a provider failure without usage', async () => {
    await expect(runNlSearch(context({ match: 'all', conditions: [{ field: 'descendantOf', op: 'is', value: 'p1' }] }), { sentence: 'nazaten van Jan' })).rejects.toEqual(
      new AiError('bad_response', 'invalid query: field not allowed'),
    )
    await expect(runNlSearch(context(new AiError('rate_limit')), { sentence: 'vrouwen' })).rejects.toEqual(new AiError('rate_limit'))
    expect((await runs()).map((run) => [run.status, run.error])).toEqual([
      ['failed', 'bad_response'],
      ['failed', 'rate_limit'],
    ])
    expect(await usage()).toHaveLength(1)
  })
})
