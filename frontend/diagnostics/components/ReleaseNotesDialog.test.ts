// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { i18n } from '@/i18n'
import { useReleaseNotesStore } from '../stores/releaseNotes'
import { useTourStore } from '../stores/tour'
import ReleaseNotesDialog from './ReleaseNotesDialog.vue'

const treeOpen = ref(false)
vi.mock('@/shell/contributions/frameState', () => ({ frameState: { treeOpen: () => treeOpen.value } }))
vi.mock('@/shell/workspace/tourPanels', () => ({ openPanelForTour: async () => {}, closeTourPanels: () => {} }))

beforeEach(() => {
  vi.useFakeTimers()
  localStorage.clear()
  setActivePinia(createPinia())
  treeOpen.value = false
})
afterEach(() => vi.useRealTimers())

describe('the release notes beside the tour', () => {
  it('wait while the tour runs and while a first run is due on an open tree', async () => {
    const notes = useReleaseNotesStore()
    const tour = useTourStore()
    const wrapper = mount(ReleaseNotesDialog, { global: { plugins: [i18n] } })
    notes.pending = true
    treeOpen.value = true
    await vi.advanceTimersByTimeAsync(2000)
    expect(notes.open).toBe(false)
    tour.start()
    tour.stop()
    expect(tour.firstRun).toBe(false)
    tour.start('help')
    await vi.advanceTimersByTimeAsync(2000)
    expect(notes.open).toBe(false)
    tour.stop()
    await vi.advanceTimersByTimeAsync(1000)
    expect(notes.open).toBe(true)
    wrapper.unmount()
  })

  it('show on a first run while no tree is open', async () => {
    const notes = useReleaseNotesStore()
    const wrapper = mount(ReleaseNotesDialog, { global: { plugins: [i18n] } })
    notes.pending = true
    await vi.advanceTimersByTimeAsync(1000)
    expect(notes.open).toBe(true)
    wrapper.unmount()
  })
})
