// @vitest-environment jsdom
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import { usePrefsStore } from '../../stores/prefs'
import { useUiStore } from '../../stores/ui'
import { dockHandle, openPanel, resetLayoutEvent } from '../dockHandle'
import { builderPanels, panelRegistry, panelTitleKey } from '../panelRegistry'
import { groupTabs, pretendBuilt, silenceResizeObserver } from '../testDock.testing'
import DockArea from './DockArea.vue'

let unbuild = () => {}
let wrapper: VueWrapper | undefined

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  silenceResizeObserver()
  localStorage.clear()
  setActivePinia(createPinia())
  unbuild = pretendBuilt([...Object.keys(panelRegistry), ...Object.keys(builderPanels)])
})

afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  unbuild()
  vi.useRealTimers()
})

async function mountDock() {
  wrapper = mount(DockArea, { attachTo: document.body, global: { plugins: [i18n] } })
  await flushPromises()
  const dock = dockHandle.value
  if (!dock) throw new Error('the dock did not become ready')
  return dock
}

const tabs = () => groupTabs(dockHandle.value!.toJSON())

describe('the docking area', () => {
  it('builds the data-entry workspace on a first start, and restores the last arrangement after that', async () => {
    const dock = await mountDock()
    expect(tabs()).toEqual([['persons'], ['card'], ['family', 'timeline', 'issues']])
    dock.getPanel('timeline')!.api.close()
    const kept = dock.toJSON()
    wrapper!.unmount()
    usePrefsStore().prefs.lastLayout = kept
    await mountDock()
    expect(tabs()).toEqual([['persons'], ['card'], ['family', 'issues']])
  })

  it.each([['not a layout'], [{ grid: { root: { type: 'leaf' } } }], [{ grid: { root: { type: 'branch', data: [] } }, panels: {} }]])(
    'builds the current workspace when the stored arrangement is %j',
    async (broken) => {
      usePrefsStore().prefs.workspace = 'boom'
      usePrefsStore().prefs.lastLayout = broken
      await mountDock()
      expect(tabs()).toEqual([['tree'], ['cardTemplates']])
    },
  )

  it('keeps each workspace’s arrangement when switching away and back, and rebuilds a lost main panel', async () => {
    const dock = await mountDock()
    const ui = useUiStore()
    openPanel('sources')
    expect(tabs()).toEqual([['persons'], ['card', 'sources'], ['family', 'timeline', 'issues']])
    ui.showWorkspace('boom')
    await flushPromises()
    expect(tabs()).toEqual([['tree'], ['cardTemplates']])
    expect(usePrefsStore().prefs.workspace).toBe('boom')
    ui.showWorkspace('invoeren')
    await flushPromises()
    expect(tabs()).toEqual([['persons'], ['card', 'sources'], ['family', 'timeline', 'issues']])

    dock.getPanel('card')!.api.close()
    ui.showWorkspace('invoeren')
    await flushPromises()
    expect(tabs()).toEqual([['persons'], ['card'], ['family', 'timeline', 'issues']])
  })

  it('opens a registry panel beside the card once, focuses it after, and ignores the builders’ panels and unknown ids', async () => {
    const dock = await mountDock()
    for (const id of ['card', 'persons', 'nonsense', 'constructor']) openPanel(id)
    expect(dock.panels).toHaveLength(5)
    openPanel('settings')
    dock.getPanel('card')!.api.setActive()
    openPanel('settings')
    expect(tabs()).toEqual([['persons'], ['card', 'settings'], ['family', 'timeline', 'issues']])
    expect(dock.activePanel?.id).toBe('settings')
  })

  it('applies a standard layout keeping the settings at their page, and makes data entry the workspace', async () => {
    await mountDock()
    const prefsStore = usePrefsStore()
    const ui = useUiStore()
    ui.showWorkspace('boom')
    await flushPromises()
    openPanel('settings')
    ui.settingsSection = 'layout'
    prefsStore.requestLayout('onderzoeken')
    await flushPromises()
    expect(tabs()).toEqual([['persons'], ['card', 'sources', 'settings'], ['family'], ['issues']])
    expect(ui.settingsRequest?.section).toBe('layout')
    expect(prefsStore.prefs.workspace).toBe('invoeren')
    expect(prefsStore.layoutRequest).toBeNull()

    window.dispatchEvent(new Event(resetLayoutEvent))
    expect(tabs()).toEqual([['persons'], ['card'], ['family', 'timeline', 'issues']])
  })

  it('titles every tab in the new language after a change, and gives the main panel no close button', async () => {
    const dock = await mountDock()
    usePrefsStore().prefs.language = 'en'
    await flushPromises()
    // The catalogue of the charts and checks lands later; the title is then whatever their keys say.
    const inEnglish = (id: string) => i18n.global.t(panelTitleKey(id)!)
    expect(dock.panels.map((panel) => panel.title)).toEqual(dock.panels.map((panel) => inEnglish(panel.id)))
    expect(dock.panels.slice(0, 3).map((panel) => panel.title)).toEqual(['People', 'Person card', 'Family'])
    const closable = () =>
      [...document.querySelectorAll('.dv-tab')].filter((tab) => tab.querySelector('.dock-tab-close')).map((tab) => tab.textContent?.trim())
    expect(closable()).not.toContain('Person card')
    expect(closable()).toContain('People')
    usePrefsStore().prefs.language = 'nl'
    await flushPromises()
  })

  it('saves a run of changes once, 600 ms after the last, and at once when the page unloads', async () => {
    vi.useFakeTimers()
    const dock = await mountDock()
    vi.advanceTimersByTime(10)
    const prefs = usePrefsStore().prefs
    expect(prefs.lastLayout).toBeNull()
    dock.getPanel('timeline')!.api.close()
    await vi.advanceTimersByTimeAsync(300)
    dock.getPanel('issues')!.api.close()
    await vi.advanceTimersByTimeAsync(300)
    expect(prefs.lastLayout).toBeNull()
    await vi.advanceTimersByTimeAsync(400)
    expect(groupTabs(prefs.lastLayout as never)).toEqual([['persons'], ['card'], ['family']])

    dock.getPanel('family')!.api.close()
    window.dispatchEvent(new Event('beforeunload'))
    expect(groupTabs(prefs.lastLayout as never)).toEqual([['persons'], ['card']])
    dock.getPanel('card')!.api.close()
    await vi.advanceTimersByTimeAsync(1000)
    expect(groupTabs(prefs.lastLayout as never)).toEqual([['persons'], ['card']])
  })
})
