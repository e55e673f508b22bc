import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import type { PersonQuery } from '@/records/personQueries/personQuery'
import { fakeProvider, type FakeProvider } from '../../providers/testing/fakeProvider'
import { testFeatureContext } from '../../stores/testing/featureContext'
import { seedStoryFamily } from '../../story/testing/storyFixture'
import { askAboutTree, type TreeQuestion } from './askAboutTree'
import { askAssistant } from './askAssistant'
import type { AssistantRequestConfirmation } from './sendAssistantRequest'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await seedStoryFamily(tree.db)
})

const now = new Date('2026-12-17T12:00:00Z')
const context = (provider: FakeProvider) => testFeatureContext(tree, provider, now)
const surname = (value: string): PersonQuery => ({ match: 'all', conditions: [{ field: 'surname', op: 'eq', value }] })
const asked = (question: string, treeQuery: PersonQuery, more: Partial<TreeQuestion> = {}): TreeQuestion => ({
  question,
  history: [],
  treeQuery,
  actions: [{ id: 'window.tree', label: 'Tree' }],
  confirm: async () => true,
  ...more,
})

describe('a question about the tree', () => {
  it('sends the persons found with their relatives, protected ones only under pseudonyms, and reads the persons named back', async () => {
    const provider = fakeProvider([{ answer: 'Jan, with Persoon A.', actions: ['window.tree'], personRefs: ['P1', 'P99', 'P1'] }])
    const shown: AssistantRequestConfirmation[] = []
    const result = await askAboutTree(context(provider), asked('Who lived with Piet Jansen?', surname('de Vries'), {
      confirm: async (confirmation) => (shown.push(confirmation), true),
    }))
    const [request] = provider.requests
    const sent = JSON.parse(request.payload.text)
    // Anna de Vries (born 2005) and Piet Jansen (born 2000) are protected: no name, full date or place of theirs leaves.
    for (const secret of ['Piet', 'Jansen', 'Anna']) expect(request.payload.text).not.toContain(secret)
    const masked = sent.tree.persons.filter((person: { protected?: boolean }) => person.protected)
    expect(masked).toHaveLength(2)
    for (const person of masked) for (const fact of person.facts) expect(Object.keys(fact)).not.toContain('date1')
    expect(JSON.stringify(masked)).not.toMatch(/"place"|2000-|2005-/)
    expect(request.payload.text).toContain('Sneek')
    expect(sent.tree).toMatchObject({ totalMatches: 4, shown: 4 })
    const pseudonym = sent.question.match(/Persoon [A-Z]/)![0]
    expect(sent.question).toBe(`Who lived with ${pseudonym}?`)
    // The question's pseudonym for Piet is the one he has among Jan's partners.
    expect(JSON.stringify(sent.tree.persons)).toContain(pseudonym)
    expect(sent.tree.families).toHaveLength(4)
    expect(shown).toMatchObject([{ step: 'tree', persons: 4, matches: 4 }])
    expect([request.images, request.maxOutputTokens, request.temperature]).toEqual([undefined, 800, 0])
    expect(result).toMatchObject({ status: 'done', actions: ['window.tree'] })
    if (result.status !== 'done') return
    expect(result.personIds).toHaveLength(1)
  })

  it('gives the families as references of the payload', async () => {
    const provider = fakeProvider([{ answer: 'x', actions: [], personRefs: [] }])
    await askAboutTree(context(provider), asked('Who are the parents of Jan?', { match: 'all', conditions: [{ field: 'given', op: 'eq', value: 'Jan' }] }))
    const { tree: sent } = JSON.parse(provider.requests[0].payload.text)
    const refOf = (name: string) => sent.persons.find((person: { name: string }) => person.name === name)?.ref
    const [family] = sent.families
    expect(family.person).toBe(refOf('Jan de Vries'))
    expect(family.parents.sort()).toEqual([refOf('Hendrik de Vries'), refOf('Grietje Postma')].sort())
    expect(family.children).toHaveLength(2)
    expect(family.partners).toHaveLength(2)
  })

  it('sends 25 of 40 matches and says how many there were', async () => {
    const ids = Array.from({ length: 40 }, (_, index) => `t${index}`)
    await insertRows(tree.db, [
      ['persons', ids.map((id) => ({ id, sex: 'M' }))],
      ['names', ids.map((id) => ({ id: `n-${id}`, person_id: id, given: 'Oud', surname: 'Teller', is_primary: 1 }))],
      ['facts', ids.map((id) => ({ id: `b-${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: '1800' }))],
    ])
    const provider = fakeProvider([{ answer: 'x', actions: [], personRefs: [] }])
    await askAboutTree(context(provider), asked('How many Tellers?', surname('Teller')))
    const { tree: sent } = JSON.parse(provider.requests[0].payload.text)
    expect([sent.totalMatches, sent.shown, sent.persons.length]).toEqual([40, 25, 25])
  })

  it('sends nothing when nobody matches or the user declines', async () => {
    const provider = fakeProvider([])
    expect(await askAboutTree(context(provider), asked('q', surname('Nobody')))).toEqual({ status: 'empty' })
    expect(await askAboutTree(context(provider), asked('q', surname('de Vries'), { confirm: async () => false }))).toEqual({ status: 'declined' })
    expect(provider.requests).toHaveLength(0)
  })
})

describe('the whole ask', () => {
  const treeQuery = surname('de Vries')
  const help = { answer: 'I am looking into your tree.', actions: [], treeQuery }

  it('follows a person query with the tree request and adds both costs', async () => {
    const provider = fakeProvider([help, { answer: 'Hendrik de Vries is the oldest.', actions: [], personRefs: ['P2'] }])
    const result = await askAssistant(context(provider), { ...asked('Who is the oldest de Vries?', treeQuery), corpus: '' })
    expect(result).toMatchObject({ status: 'done', answer: 'Hendrik de Vries is the oldest.', personIds: ['hendrik'], usedTree: true, treeDeclined: false, treeEmpty: false })
    expect(result.costEur).toBeGreaterThan(0)
    expect((await tree.db.query('SELECT feature, status FROM ai_runs')).map((run) => run.status)).toEqual(['done', 'done'])
  })

  it.each([
    ['nobody matches', { ...help, treeQuery: surname('Nobody') }, async () => true, { treeEmpty: true }],
    ['the user declines the tree step', help, async (c: AssistantRequestConfirmation) => c.step !== 'tree', { treeDeclined: true }],
  ])('keeps the help answer when %s', async (_, first, confirm, flag) => {
    const result = await askAssistant(context(fakeProvider([first])), { ...asked('Who is the oldest?', treeQuery, { confirm }), corpus: '' })
    expect(result).toMatchObject({ status: 'done', answer: 'I am looking into your tree.', usedTree: true, personIds: [], ...flag })
  })
})
