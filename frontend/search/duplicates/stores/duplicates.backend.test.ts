// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../../tests/support/channel'
import { AiError } from '@/ai/core/AiError'
import { defaultAiSettings } from '@/ai/core/settings'
import { fakeProvider } from '@/ai/providers/testing/fakeProvider'
import { useAiStore } from '@/ai/stores/ai'
import { useSelectionStore } from '@/editing/stores/selection'
import { addName } from '@/records/persons/commands'
import { insertRows } from '@/records/testing/recordRows'
import { CommandError } from '@/shell/platform/channel'
import { useUiStore } from '@/shell/stores/ui'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { useDuplicatesStore } from './duplicates'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let hint: ReturnType<typeof vi.spyOn>

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Visser')).toBe(true)
  hint = vi.spyOn(toast, 'message').mockImplementation(() => 0)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await treeStore.close()
})

/** Jan Visser born 1 March 1850 is there; a new man is being entered with a birth on `born`. */
async function enterLookAlike(born: string): Promise<void> {
  await insertRows(treeStore.tree!.db, [
    ['persons', [{ id: 'old', sex: 'M' }, { id: 'new', sex: 'M' }]],
    ['names', [{ id: 'n-old', person_id: 'old', given: 'Jan', surname: 'Visser', is_primary: 1 }]],
    [
      'facts',
      [
        { id: 'b-old', owner_type: 'person', owner_id: 'old', type: 'BIRT', date_kind: 'exact', date1: '1850-03-01' },
        { id: 'b-new', owner_type: 'person', owner_id: 'new', type: 'BIRT', date_kind: 'exact', date1: born },
      ],
    ],
  ])
  useDuplicatesStore()
  useSelectionStore().select('new')
  await treeStore.execute(addName, { personId: 'new', name: { given: 'Jan', surname: 'Visser' } })
}

describe('the duplicate hint', () => {
  it('lets its reads go quietly when the tree is closed under them', async () => {
    const db = treeStore.tree!.db
    // Registered before the store's own handler: the tree is gone by the time the hint reads.
    treeStore.events.on('command.executed', () => {
      db.closing = true
      const gone = () => Promise.reject(new CommandError('query', 'unknown tree'))
      vi.spyOn(db, 'query').mockImplementation(gone)
      vi.spyOn(db, 'queryRows').mockImplementation(gone)
    })
    const reads = vi.fn()
    const failures = (reason: unknown) => reads(reason)
    process.on('unhandledRejection', failures)
    try {
      await enterLookAlike('1850-03-01')
      await new Promise((settled) => setTimeout(settled, 200))
    } finally {
      process.off('unhandledRejection', failures)
    }
    expect(reads).not.toHaveBeenCalled()
    expect(hint).not.toHaveBeenCalled()
  })

  it('shows a look-alike of score 80 after a name was entered, and its action opens the merge dialog', async () => {
    await enterLookAlike('1850-03-01')
    await expect.poll(() => hint).toHaveBeenCalledTimes(1)
    const [title, options] = hint.mock.calls[0] as [string, { action: { label: string; onClick: () => void } }]
    expect(title).toBe('Jan Visser lijkt op een persoon die er al is.')
    expect(options.action.label).toBe('Vergelijken')
    options.action.onClick()
    expect(useUiStore().mergeRequest).toEqual({ a: 'new', b: 'old' })
  })

  it('stays quiet for a look-alike of score 70', async () => {
    await enterLookAlike('1850')
    // The hint looks after the command; its few reads are long done by then.
    await new Promise((resolve) => setTimeout(resolve, 1000))
    expect(hint).not.toHaveBeenCalled()
  })
})

describe('AI verdicts on the listed pairs', () => {
  const birth = (owner: string, date: string) => ({ id: `b-${owner}`, owner_type: 'person', owner_id: owner, type: 'BIRT', date_kind: 'exact', date1: date })
  const same = { verdict: 'same', confidence: 0.9, explanation: 'Zelfde geboorte.', decisiveFacts: [] }

  /** Jan j1/j2 born long ago, and Piet p1/p2 born in 2001, protected as living; AI on with a scripted provider. */
  async function judgedTree(answers: unknown[]) {
    const db = treeStore.tree!.db
    const people = [['j1', 'Jan', '1850-03-01'], ['j2', 'Jan', '1850-03-01'], ['p1', 'Piet', '2001-01-04'], ['p2', 'Piet', '2001-01-04']]
    await insertRows(db, [
      ['persons', people.map(([id]) => ({ id, sex: 'M' }))],
      ['names', people.map(([id, given]) => ({ id: `n-${id}`, person_id: id, given, surname: 'Visser', is_primary: 1 }))],
      ['facts', people.map(([id, , date]) => birth(id, date))],
    ])
    const ai = useAiStore()
    ai.globalEnabled = true
    await ai.setTreeEnabled(true)
    vi.spyOn(ai, 'featureContext').mockImplementation(() => ({ db, bus: treeStore.bus!, provider: fakeProvider(answers), settings: defaultAiSettings, now: new Date() }))
    vi.spyOn(ai, 'confirmPlan').mockResolvedValue(true)
    const duplicates = useDuplicatesStore()
    await duplicates.scan()
    return duplicates
  }

  it('marks protected pairs, stores a verdict per judged pair and says what a review did', async () => {
    const success = vi.spyOn(toast, 'success').mockImplementation(() => 0)
    const info = vi.spyOn(toast, 'info').mockImplementation(() => 0)
    const duplicates = await judgedTree([same])
    expect([...duplicates.living]).toEqual(['p1|p2'])

    await duplicates.review()
    expect(success).toHaveBeenCalledWith('1 paren beoordeeld. Zie de voorstellen.')
    expect(duplicates.reviewing).toBeNull()
    expect(duplicates.verdicts.get('j1|j2')).toMatchObject({ status: 'open', confidence: 0.9 })

    await duplicates.review()
    expect(info).toHaveBeenCalledWith('Geen nieuwe paren om te beoordelen.')
  })

  it('shows an error toast when the first request fails, and a second review while one runs is ignored', async () => {
    const failure = vi.spyOn(toast, 'error').mockImplementation(() => 0)
    const duplicates = await judgedTree([new AiError('auth', 'bad key')])
    const first = duplicates.review()
    const second = duplicates.review()
    await Promise.all([first, second])
    // The store may report other things (such as a key check) the same way; count only the review's failure.
    const text = useAiStore().errorText(new AiError('auth', 'bad key'))
    expect(failure.mock.calls.filter(([message]) => message === text)).toHaveLength(1)
    expect(duplicates.reviewing).toBeNull()
    expect(duplicates.verdicts.size).toBe(0)
  })
})
