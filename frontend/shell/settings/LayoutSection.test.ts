// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import { dockHandle } from '../workspace/dockHandle'
import { createTestDock, groupTabs } from '../workspace/testDock.testing'
import LayoutSection from './LayoutSection.vue'

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
  dockHandle.value = createTestDock()
  dockHandle.value.addPanel({ id: 'card', component: 'personCard' })
})

afterEach(() => {
  dockHandle.value?.dispose()
  dockHandle.value = null
  vi.restoreAllMocks()
})

const mountSection = () => mount(LayoutSection, { global: { plugins: [i18n] } })
const rowButton = (wrapper: ReturnType<typeof mountSection>, row: number, label: string) =>
  wrapper.findAll('li')[row]!.findAll('button').find((button) => button.text() === label)!

describe('the layout page', () => {
  it('shows a saved layout the dock cannot read as an error, the dock as it was', async () => {
    const failed = vi.spyOn(toast, 'error')
    usePrefsStore().prefs.layouts = [{ id: 'l1', name: 'Kapot', json: { grid: { root: { type: 'leaf' } } } }]
    const wrapper = mountSection()
    await rowButton(wrapper, 0, 'Laden').trigger('click')
    expect(failed).toHaveBeenCalledOnce()
    expect(String(failed.mock.calls[0]![0])).toMatch(/^Er ging iets mis: /)
    expect(groupTabs(dockHandle.value!.toJSON())).toEqual([['card']])
  })

  it('loads a layout without the settings panel and asks for the settings at this page', async () => {
    const saved = dockHandle.value!.toJSON()
    dockHandle.value!.addPanel({ id: 'tree', component: 'treeView' })
    usePrefsStore().prefs.layouts = [{ id: 'l1', name: 'Kaart alleen', json: saved }]
    const opened: unknown[] = []
    const listen = (event: Event) => opened.push((event as CustomEvent).detail)
    window.addEventListener('verdalin:open-panel', listen)
    const wrapper = mountSection()
    await rowButton(wrapper, 0, 'Laden').trigger('click')
    window.removeEventListener('verdalin:open-panel', listen)
    expect(groupTabs(dockHandle.value!.toJSON())).toEqual([['card']])
    expect(useUiStore().settingsRequest?.section).toBe('layout')
    expect(opened).toEqual(['settings'])
  })

  it('deletes a saved layout at once without touching the dock, and resets the layout preferences', async () => {
    const prefsStore = usePrefsStore()
    prefsStore.prefs.layouts = [
      { id: 'l1', name: 'Een', json: {} },
      { id: 'l2', name: 'Twee', json: {} },
    ]
    prefsStore.prefs.lastLayout = { some: 'layout' }
    const wrapper = mountSection()
    await rowButton(wrapper, 0, 'Verwijderen').trigger('click')
    expect(prefsStore.prefs.layouts.map((layout) => layout.name)).toEqual(['Twee'])
    expect(groupTabs(dockHandle.value!.toJSON())).toEqual([['card']])

    await wrapper.findAll('button').find((button) => button.text() === 'Terugzetten naar standaard')!.trigger('click')
    await flushPromises()
    expect(prefsStore.prefs.lastLayout).toBeNull()
    expect(prefsStore.layoutRequest?.name).toBe('invoeren')
    expect(prefsStore.prefs.layouts).toHaveLength(1)
  })
})
