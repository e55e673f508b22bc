// @vitest-environment jsdom
// The AI store on a real tree: the tree's switch, settings and spending, and the road of
// a single request, with the back end's provider and key commands answered by the test.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { inject } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { loopbackFetch } from '../../../tests/support/loopbackFetch'
import { serveTransport, setTransport, type Json } from '@/shell/platform/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { AiError } from '../core/AiError'
import { sha256Hex } from '../core/sha256Hex'
import { sealPayload } from '../redaction/sealedPayload'
import { aiPrefsKey, type AiPrefs } from './aiPrefs'
import { useAiStore } from './ai'

const { home } = useBackend()

/** What the test's stand-in for the provider and key commands saw. */
interface FakeAiBackend {
  calls: { command: string; args: Record<string, unknown> }[]
  /** The next answers of `ai_http`: a reply, or a failure text. */
  replies: ({ status: number; body: string } | string)[]
}

let fake: FakeAiBackend

/** The back end's own channel, with the AI commands answered here. */
function plugFakeAiBackend(): void {
  const backend = inject('backend')
  const real = serveTransport({ base: backend.base, token: backend.token }, loopbackFetch as typeof fetch)
  fake = { calls: [], replies: [] }
  setTransport({
    ...real,
    async call(command, args, channels) {
      if (!command.startsWith('ai_')) return real.call(command, args, channels)
      fake.calls.push({ command, args: structuredClone(args) })
      if (command === 'ai_key_status') return { present: args.provider === 'anthropic' }
      if (command !== 'ai_http') throw new Error(`unexpected ${command}`)
      const reply = fake.replies.shift()
      if (reply === undefined || typeof reply === 'string') throw new Error(reply ?? 'no reply scripted')
      return reply as Json
    },
  })
}

const anthropicReply = (text: string) => ({
  status: 200,
  body: JSON.stringify({ content: [{ type: 'text', text }], usage: { input_tokens: 1000, output_tokens: 200 }, stop_reason: 'end_turn' }),
})

const sentBodies = () => fake.calls.filter((call) => call.command === 'ai_http').map((call) => call.args.request as { provider?: string; body: { model: string } })

function storePrefs(prefs: Partial<AiPrefs>): void {
  localStorage.setItem(aiPrefsKey, JSON.stringify({ enabled: true, ...prefs }))
}

let treeStore: ReturnType<typeof useTreeStore>
let toastError: ReturnType<typeof vi.spyOn>

async function openTree(): Promise<void> {
  expect(await treeStore.create(scratchFolder(home), 'Familie Visser')).toBe(true)
}

async function usageRows(): Promise<Record<string, unknown>[]> {
  return treeStore.tree!.db.query('SELECT feature, model, input_tokens, output_tokens, cost_eur, payload_hash, payload_json FROM ai_usage ORDER BY created_at')
}

beforeEach(() => {
  localStorage.clear()
  plugFakeAiBackend()
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  toastError = vi.spyOn(toast, 'error').mockImplementation(() => 0)
  vi.spyOn(toast, 'success').mockImplementation(() => 0)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await treeStore.close()
  useBackend()
})

describe('the tree part of the AI store', () => {
  it('reads the switch, the settings and this month’s spending of each tree as it opens', async () => {
    storePrefs({})
    await openTree()
    const ai = useAiStore()
    await vi.waitFor(() => expect(ai.settings.monthlyBudgetEur).toBe(10))
    expect([ai.treeEnabled, ai.active, ai.spent]).toEqual([false, false, 0])

    await ai.setTreeEnabled(true)
    await ai.updateSettings({ monthlyBudgetEur: 5, keepPayloads: true })
    const thisMonth = new Date().toISOString()
    await treeStore.tree!.db.executeBatch([
      {
        sql: "INSERT INTO ai_usage (id, run_id, feature, model, input_tokens, output_tokens, cost_eur, payload_hash, created_at) VALUES (?, NULL, 'x', 'm', 1, 1, ?, 'h', ?)",
        params: ['u1', 0.25, thisMonth],
      },
      {
        sql: "INSERT INTO ai_usage (id, run_id, feature, model, input_tokens, output_tokens, cost_eur, payload_hash, created_at) VALUES (?, NULL, 'x', 'm', 1, 1, ?, 'h', ?)",
        params: ['u0', 3, '2020-01-15T10:00:00.000Z'],
      },
    ])
    const path = treeStore.tree!.path

    await treeStore.close()
    await vi.waitFor(() => expect(ai.treeEnabled).toBe(false))
    expect(ai.active).toBe(false)

    expect(await treeStore.openPath(path)).toBe(true)
    await vi.waitFor(() => expect(ai.treeEnabled).toBe(true))
    expect(ai.settings).toMatchObject({ monthlyBudgetEur: 5, keepPayloads: true, confirmAboveEur: 1 })
    expect(ai.spent).toBeCloseTo(0.25)
    expect(ai.active).toBe(true)
  })

  it('asks for the key of the chosen provider, again after the connection changed, and never while AI is off', async () => {
    localStorage.setItem(aiPrefsKey, JSON.stringify({ enabled: false }))
    const ai = useAiStore()
    await Promise.resolve()
    expect(fake.calls).toEqual([])
    expect(ai.keyPresent).toBeNull()

    ai.globalEnabled = true
    await vi.waitFor(() => expect(ai.keyPresent).toBe(true))
    ai.connection = 'openai'
    await vi.waitFor(() => expect(ai.keyPresent).toBe(false))
    expect(fake.calls.map((call) => call.args.provider)).toEqual(['anthropic', 'openai'])
    expect(JSON.parse(localStorage.getItem(aiPrefsKey)!)).toMatchObject({ enabled: true, connection: 'openai' })
  })
})

describe('a single request', () => {
  const question = () => ({ system: 'Be brief.', payload: sealPayload('Wie was Jan Visser?'), maxOutputTokens: 200 })

  async function activeStore(prefs: Partial<AiPrefs> = {}) {
    storePrefs(prefs)
    await openTree()
    const ai = useAiStore()
    await ai.loadTree()
    await ai.setTreeEnabled(true)
    return ai
  }

  it('is refused while AI is off for the tree', async () => {
    storePrefs({})
    await openTree()
    const ai = useAiStore()
    await expect(ai.request('test', question())).rejects.toEqual(new AiError('disabled'))
    await ai.testConnection()
    expect(toastError).toHaveBeenCalledWith('AI staat uit voor deze stamboom.', expect.anything())
    expect(sentBodies()).toEqual([])
  })

  it('shows the estimate, sends nothing and books nothing when the preview is cancelled', async () => {
    const ai = await activeStore()
    const answer = ai.request('test', question())
    await vi.waitFor(() => expect(ai.preview).not.toBeNull())
    expect(ai.preview).toMatchObject({
      feature: 'test',
      payload: 'Wie was Jan Visser?',
      estimate: { model: 'claude-sonnet-5-5', inputTokens: 8, outputTokens: 200 },
      aboveLimit: false,
      skippable: false,
    })
    ai.preview!.resolve(false)
    expect(await answer).toBeNull()
    expect(ai.preview).toBeNull()
    expect(sentBodies()).toEqual([])
    expect(await usageRows()).toEqual([])
  })

  it('sends after confirmation, books the usage with the hash of the payload and counts it as spent', async () => {
    const ai = await activeStore()
    fake.replies.push(anthropicReply('Een boer uit Friesland.'))
    const answer = ai.request('test', { ...question(), model: 'claude-haiku-5-5' })
    await vi.waitFor(() => expect(ai.preview).not.toBeNull())
    ai.preview!.resolve(true)
    expect((await answer)?.text).toBe('Een boer uit Friesland.')
    expect(ai.sending).toBe(false)

    expect(sentBodies().map((request) => request.body.model)).toEqual(['claude-haiku-5-5'])
    const cost = ((1000 * 1 + 200 * 5) / 1_000_000) * 0.92
    expect(await usageRows()).toEqual([
      {
        feature: 'test',
        model: 'claude-haiku-5-5',
        input_tokens: 1000,
        output_tokens: 200,
        cost_eur: cost,
        payload_hash: await sha256Hex('Wie was Jan Visser?'),
        payload_json: null,
      },
    ])
    expect(ai.spent).toBeCloseTo(cost)
  })

  it('refuses a request above the monthly budget with a toast, before any preview', async () => {
    const ai = await activeStore()
    await ai.updateSettings({ monthlyBudgetEur: 0.001 })
    expect(await ai.request('test', question())).toBeNull()
    expect(ai.preview).toBeNull()
    expect(toastError).toHaveBeenCalledWith('Het maandbudget is bereikt (nog €\u00a00,001 over). Pas het budget aan bij Instellingen → AI.', expect.anything())
    expect(sentBodies()).toEqual([])
  })

  it('asks for confirmation above the threshold, and a provider error books nothing', async () => {
    const ai = await activeStore()
    await ai.updateSettings({ confirmAboveEur: 0.0001 })
    fake.replies.push({ status: 400, body: JSON.stringify({ error: { message: 'prompt is too long' } }) })
    const answer = ai.request('test', question())
    await vi.waitFor(() => expect(ai.preview?.aboveLimit).toBe(true))
    ai.preview!.resolve(true)
    await expect(answer).rejects.toMatchObject({ code: 'bad_request' })
    expect(ai.sending).toBe(false)
    expect(await usageRows()).toEqual([])
  })

  it('uses the chosen OpenAI model whatever the request names', async () => {
    const ai = await activeStore({ connection: 'openai', openaiModel: 'gpt-5.4-nano' })
    fake.replies.push({
      status: 200,
      body: JSON.stringify({ output: [{ type: 'message', content: [{ type: 'output_text', text: 'OK' }] }], usage: { input_tokens: 5, output_tokens: 1 }, status: 'completed' }),
    })
    const answer = ai.request('test', { ...question(), model: 'claude-haiku-5-5' })
    await vi.waitFor(() => expect(ai.preview?.estimate.model).toBe('gpt-5.4-nano'))
    ai.preview!.resolve(true)
    await answer
    expect(sentBodies()).toMatchObject([{ provider: 'openai', body: { model: 'gpt-5.4-nano' } }])
    expect(await usageRows()).toMatchObject([{ model: 'gpt-5.4-nano' }])
  })

  it('via Claude Code skips the budget, previews at no cost, and says the connection is not available yet', async () => {
    const ai = await activeStore({ connection: 'claudeCli', cliModel: 'haiku' })
    await ai.updateSettings({ monthlyBudgetEur: 0.000001 })
    const answer = ai.request('test', question())
    await vi.waitFor(() => expect(ai.preview).not.toBeNull())
    expect(ai.preview!.estimate).toMatchObject({ model: 'haiku', costEur: 0 })
    ai.preview!.resolve(true)
    const failure = await answer.catch((error: unknown) => error)
    expect(failure).toEqual(new AiError('cli_unavailable'))
    expect(ai.errorText(failure)).toMatch(/Claude Code of Codex kan in deze versie nog niet/)
    expect(ai.featureContext().settings).toMatchObject({ model: 'haiku', monthlyBudgetEur: 0 })
    expect(await usageRows()).toEqual([])
  })

  it('answers an older preview with false when a newer one opens', async () => {
    const ai = await activeStore()
    const first = ai.request('first', question())
    await vi.waitFor(() => expect(ai.preview?.feature).toBe('first'))
    const second = ai.confirmSentence('second', { payload: 'x', estimate: ai.preview!.estimate, aboveLimit: false })
    expect(await first).toBeNull()
    expect(ai.preview).toMatchObject({ feature: 'second', warning: 'ai.sentenceWarning' })
    ai.preview!.resolve(true)
    expect(await second).toBe(true)
  })
})
