// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../../tests/support/channel'
import { useSelectionStore } from '@/editing/stores/selection'
import { addName } from '@/records/persons/commands'
import { insertRows } from '@/records/testing/recordRows'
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
  it('shows a look-alike of score 80 after a name was entered, and its action opens the merge dialog', async () => {
    await enterLookAlike('1850-03-01')
    await vi.waitFor(() => expect(hint).toHaveBeenCalledTimes(1))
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
