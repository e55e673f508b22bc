import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../../core/AiError'
import { fakeProvider, type FakeProvider } from '../../providers/testing/fakeProvider'
import { testFeatureContext } from '../../stores/testing/featureContext'
import { seedStoryFamily } from '../../story/testing/storyFixture'
import { askForHelp, type HelpQuestion } from './askForHelp'
import type { AssistantRequestConfirmation } from './sendAssistantRequest'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await seedStoryFamily(tree.db)
})

const now = new Date('2026-12-17T12:00:00Z')
const context = (provider: FakeProvider) => testFeatureContext(tree, provider, now)
const actions = [
  { id: 'window.map', label: 'Map' },
  { id: 'person.new', label: 'New person' },
]
const asked = (question: string, more: Partial<HelpQuestion> = {}): HelpQuestion => ({
  question,
  history: [],
  corpus: '# Menu bar (menu: items)\n- View: Map',
  actions,
  confirm: async () => true,
  ...more,
})
const runs = () => tree.db.query('SELECT feature, status, error FROM ai_runs')

describe('asking the help assistant', () => {
  it('sends a protected person only under a pseudonym and gives the answer with the real name back', async () => {
    // Piet Jansen (born 2000) and Anna de Vries (born 2005) are protected.
    const provider = fakeProvider([{ answer: 'Open Persoon A via the Map.', actions: ['window.map', 'app.quit', 'window.map'], treeQuery: null }])
    const result = await askForHelp(context(provider), asked('  Where   does Piet Jansen live? ', {
      history: [{ question: 'Who is Anna de Vries?', answer: 'I cannot see your tree.' }],
    }))
    const [request] = provider.requests
    const sent = request.payload.text + request.system
    for (const secret of ['Piet', 'Jansen', 'Anna', '2000', '2005']) expect(sent).not.toContain(secret)
    expect(JSON.parse(request.payload.text).question).toBe('Where does Persoon A live?')
    expect([request.maxOutputTokens, request.temperature, request.model]).toEqual([800, 0, 'claude-sonnet-5-5'])
    expect(request.system).toContain('window.map: Map')
    expect(request.system).toContain('HELP TEXT\n# Menu bar (menu: items)\n- View: Map')
    expect(result).toMatchObject({ answer: 'Open Piet Jansen via the Map.', actions: ['window.map'], treeQuery: null })
    expect(await runs()).toEqual([{ feature: 'assistant', status: 'done', error: null }])
  })

  it('takes a checked person query for a question about the tree', async () => {
    const treeQuery = { match: 'all', conditions: [{ field: 'surname', op: 'eq', value: 'de Vries' }] }
    const result = await askForHelp(context(fakeProvider([{ answer: 'I am looking into your tree.', actions: [], treeQuery }])), asked('Who is the oldest de Vries?'))
    expect(result?.treeQuery).toEqual(treeQuery)
  })

  it.each([
    ['not an object', ['a'], 'assistant answer is not an object'],
    ['an empty answer', { answer: '  ', actions: [], treeQuery: null }, 'assistant answer is empty'],
    ['a broken query', { answer: 'x', actions: [], treeQuery: { match: 'all', conditions: [{ field: 'nope', op: 'eq', value: 1 }] } }, 'invalid query: '],
    ['a tree field', { answer: 'x', actions: [], treeQuery: { match: 'all', conditions: [{ field: 'ancestorOf', op: 'is', value: 'jan' }] } }, 'invalid query: field not allowed'],
  ])('refuses %s and records the run as failed', async (_, answer, message) => {
    const failure = await askForHelp(context(fakeProvider([answer])), asked('Where is the map?')).catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(AiError)
    expect((failure as AiError).code).toBe('bad_response')
    expect((failure as AiError).message).toContain(message)
    expect(await runs()).toEqual([{ feature: 'assistant', status: 'failed', error: 'bad_response' }])
  })

  it.each([
    ['', 'empty question'],
    ['x'.repeat(501), 'question too long'],
  ])('refuses the question %#', async (question, message) => {
    const provider = fakeProvider([])
    await expect(askForHelp(context(provider), asked(question))).rejects.toThrow(message)
    expect(provider.requests).toHaveLength(0)
  })

  it('sends nothing when the user declines, and a screenshot only after the user saw it', async () => {
    const image = { mediaType: 'image/jpeg', data: '/9j/4AAQ', width: 800, height: 600 }
    const scripted = fakeProvider([{ answer: 'This is the map.', actions: [], treeQuery: null }])
    const provider = { ...scripted, capabilities: { ...scripted.capabilities, vision: true } }
    const shown: AssistantRequestConfirmation[] = []
    expect(await askForHelp(context(provider), asked('What is this?', { image, confirm: async (c) => (shown.push(c), false) }))).toBeNull()
    await expect(askForHelp(context(provider), asked('What is this?', { image, confirm: undefined }))).rejects.toThrow('a screenshot is only sent after the user saw it')
    expect(provider.requests).toHaveLength(0)
    expect(shown).toMatchObject([{ step: 'help', images: [image] }])

    await askForHelp(context(provider), asked('What is this?', { image }))
    expect(provider.requests[0].images).toEqual([image])
    const blind = fakeProvider([])
    await expect(askForHelp(context(blind), asked('What is this?', { image }))).rejects.toThrow('this model cannot read images')
  })
})
