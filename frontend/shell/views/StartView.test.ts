// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import { useTreeStore } from '@/tree/stores/tree'
import { useUiStore } from '../stores/ui'
import StartView from './StartView.vue'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  setActivePinia(createPinia())
})

function mountStart(recent: string[], error: string | null = null) {
  const treeStore = useTreeStore()
  treeStore.refreshRecent = vi.fn(async () => {
    treeStore.recent = recent
  })
  treeStore.openPath = vi.fn(async () => false)
  treeStore.error = error
  const wrapper = mount(StartView, { global: { plugins: [i18n] } })
  return { wrapper, treeStore }
}

const flush = () => new Promise((r) => setTimeout(r, 0))

describe('StartView', () => {
  it('reloads the recent list when shown and opens a path that is clicked', async () => {
    const { wrapper, treeStore } = mountStart(['/home/anna/Jansen.verdalin', '/home/anna/Visser.verdalin'])
    await flush()
    expect(treeStore.refreshRecent).toHaveBeenCalledOnce()
    const paths = wrapper.findAll('li button')
    expect(paths.map((p) => p.attributes('title'))).toEqual(['/home/anna/Jansen.verdalin', '/home/anna/Visser.verdalin'])
    await paths[1].trigger('click')
    expect(treeStore.openPath).toHaveBeenCalledWith('/home/anna/Visser.verdalin')
  })

  it('says so when there are no recent trees, and shows the last failure as an alert', async () => {
    const { wrapper } = mountStart([], 'Dit is geen Verdalin-stamboom.')
    await flush()
    expect(wrapper.text()).toContain('Nog geen recente stambomen.')
    expect(wrapper.get('[role=alert]').text()).toBe('Dit is geen Verdalin-stamboom.')
  })

  it('asks for the new-tree dialog', async () => {
    const { wrapper } = mountStart([])
    await wrapper.get('[data-slot=button]').trigger('click')
    expect(useUiStore().newTreeDialogOpen).toBe(true)
  })
})
