import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { renameTree } from '@/tree/commands/renameTree'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { newestSeq } from '../diff'
import { restoreToMoment } from './restoreMoment'

const { home } = useBackend()

let store: ReturnType<typeof useTreeStore>
beforeEach(async () => {
  setActivePinia(createPinia())
  store = useTreeStore()
  expect(await store.create(scratchFolder(home), 'Familie Jansen')).toBe(true)
})
afterEach(async () => {
  await store.close()
  vi.restoreAllMocks()
})

const rename = (name: string) => store.execute(renameTree, { name, previous: store.tree!.name })

describe('restoring the open tree to a moment', () => {
  it('reports the reverted changes, also none, and is refused while a past state is shown', async () => {
    const success = vi.spyOn(toast, 'success')
    const info = vi.spyOn(toast, 'info')
    const start = await newestSeq(store.tree!.db)
    await rename('Familie Visser')
    const moment = { label: 'Begin', last_seq: start, branch_id: 'main' }
    expect(await restoreToMoment(moment)).toBe(true)
    expect(success).toHaveBeenLastCalledWith('1 wijzigingen teruggedraaid naar "Begin"')
    const newest = await newestSeq(store.tree!.db)
    expect(await restoreToMoment({ ...moment, label: 'Nu', last_seq: newest })).toBe(true)
    expect(success).toHaveBeenLastCalledWith('0 wijzigingen teruggedraaid naar "Nu"')
    expect(await newestSeq(store.tree!.db)).toBe(newest)

    expect(await store.viewAt(start, 'Begin')).toBe(true)
    expect(await restoreToMoment(moment)).toBe(false)
    expect(info).toHaveBeenLastCalledWith('Je bekijkt een eerdere stand: bewerken kan pas na "Terug naar nu".')
  })
})
