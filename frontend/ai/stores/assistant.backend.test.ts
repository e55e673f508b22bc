// @vitest-environment jsdom
// The assistant's conversation on a real tree: what a question adds, what a declined
// preview or a failure leaves, and the conversation dropped with the tree.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { AiError } from '../core/AiError'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { seedStoryFamily } from '../story/testing/storyFixture'
import { aiPrefsKey } from './aiPrefs'
import { useAiStore } from './ai'
import { useAssistantStore } from './assistant'
import { testFeatureContext } from './testing/featureContext'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>

/** A tree with AI on, its runs answered by `provider`. */
async function openWith(provider: FakeProvider) {
  localStorage.setItem(aiPrefsKey, JSON.stringify({ enabled: true }))
  expect(await treeStore.create(scratchFolder(home), 'Familie de Vries')).toBe(true)
  const tree = treeStore.tree!
  await seedStoryFamily(tree.db)
  const ai = useAiStore()
  await expect.poll(() => ai.settings.monthlyBudgetEur).toBe(10)
  await ai.setTreeEnabled(true)
  const run = { db: tree.db, bus: treeStore.bus! }
  vi.spyOn(ai, 'featureContext').mockImplementation(() => testFeatureContext(run, provider, new Date()))
  return { ai, assistant: useAssistantStore() }
}

const helpAnswer = (answer: string, treeQuery: unknown = null) => ({ answer, actions: [], treeQuery })
const deVries = { match: 'all', conditions: [{ field: 'surname', op: 'eq', value: 'de Vries' }] }

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  treeStore = useTreeStore()
})
afterEach(async () => {
  vi.restoreAllMocks()
  await treeStore.close()
})

describe('the assistant store', () => {
  it('answers, sends the earlier turn along, and links the persons of a tree answer by name', async () => {
    const provider = fakeProvider([
      helpAnswer('The map is under View.'),
      helpAnswer('I am looking into your tree.', deVries),
      { answer: 'Jan de Vries is the oldest.', actions: [], personRefs: ['P1', 'P99'] },
    ])
    const { ai, assistant } = await openWith(provider)
    expect(await assistant.ask('  Where is the map? ')).toBe(true)

    const asking = assistant.ask('Who is the oldest de Vries?')
    // The tree step waits for the preview; a question meanwhile is ignored.
    await expect.poll(() => ai.preview?.warning).toBe('ai.assistantTreeWarning')
    expect(await assistant.ask('And the youngest?')).toBe(false)
    ai.preview!.resolve(true)
    expect(await asking).toBe(true)

    expect(JSON.parse(provider.requests[1].payload.text).history).toEqual([{ question: 'Where is the map?', answer: 'The map is under View.' }])
    const [first, , second, answer] = assistant.messages
    expect(first).toMatchObject({ role: 'user', text: 'Where is the map?' })
    expect(second).toMatchObject({ role: 'user', text: 'Who is the oldest de Vries?' })
    expect(answer).toMatchObject({ role: 'assistant', text: 'Jan de Vries is the oldest.', persons: [{ id: expect.any(String), name: expect.stringContaining('de Vries') }] })
    expect(answer.persons).toHaveLength(1)
    expect(assistant.busy).toBe(false)
  })

  it('says so under the answer when nobody matched or the tree step was declined', async () => {
    const nobody = { match: 'all', conditions: [{ field: 'surname', op: 'eq', value: 'Nobody' }] }
    const provider = fakeProvider([helpAnswer('Looking.', nobody), helpAnswer('Looking again.', deVries)])
    const { ai, assistant } = await openWith(provider)
    await assistant.ask('Who is called Nobody?')
    const declining = assistant.ask('Who is the oldest de Vries?')
    await expect.poll(() => ai.preview).not.toBeNull()
    ai.preview!.resolve(false)
    await declining
    expect(assistant.messages.filter((message) => message.role === 'assistant').map((message) => message.text)).toEqual([
      'Looking.\n\nEr kwamen geen personen uit je stamboom overeen, dus er zijn geen stamboomgegevens verstuurd.',
      'Looking again.\n\nJe hebt het versturen van stamboomgegevens geannuleerd, dus dit antwoord gebruikt je gegevens niet.',
    ])
    expect(provider.requests).toHaveLength(2)
  })

  it('takes the question back when its screenshot is declined, and keeps it with an error when the provider fails', async () => {
    const scripted = fakeProvider([new AiError('rate_limit', 'slow down')])
    const provider = { ...scripted, capabilities: { ...scripted.capabilities, vision: true } }
    const { ai, assistant } = await openWith(provider)
    const image = { mediaType: 'image/jpeg', data: '/9j/4AAQ', width: 8, height: 6 }
    const asking = assistant.ask('What is this screen?', image)
    await expect.poll(() => ai.preview?.warning).toBe('ai.assistantImageWarning')
    expect(ai.preview!.images).toEqual(['data:image/jpeg;base64,/9j/4AAQ'])
    ai.preview!.resolve(false)
    expect(await asking).toBe(false)
    expect(assistant.messages).toEqual([])

    expect(await assistant.ask('Where is the map?')).toBe(true)
    expect(assistant.messages.map((message) => message.role)).toEqual(['user', 'error'])
    expect(assistant.messages[1].text).not.toBe('')
  })

  it('drops the conversation and folds the card when the tree closes', async () => {
    const { assistant } = await openWith(fakeProvider([helpAnswer('Under View.')]))
    await assistant.ask('Where is the map?')
    assistant.open = true
    await treeStore.close()
    await expect.poll(() => assistant.messages.length).toBe(0)
    expect(assistant.open).toBe(false)
  })
})
