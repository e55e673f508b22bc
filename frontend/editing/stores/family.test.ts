// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import { useFamilyStore } from './family'
import { useSelectionStore } from './selection'

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms))

// Every read answers nothing; reads about person "slow" take their time.
const db = { query: async (_sql: string, params: unknown[] = []) => (params[0] === 'slow' ? pause(60).then(() => []) : []) }

beforeEach(() => {
  setActivePinia(createPinia())
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db } as unknown as OpenTree
})

describe('the family store', () => {
  it('shows the family of the person chosen last, whichever answer comes first', async () => {
    const family = useFamilyStore()
    const selection = useSelectionStore()
    selection.select('slow')
    await pause(0)
    selection.select('quick')
    await pause(120)
    expect(family.family?.personId).toBe('quick')
  })

  it('has no family at once when no person is chosen', async () => {
    const family = useFamilyStore()
    const selection = useSelectionStore()
    selection.select('quick')
    await pause(10)
    expect(family.family?.personId).toBe('quick')
    selection.select(null)
    await pause(0)
    expect(family.family).toBeNull()
  })
})
