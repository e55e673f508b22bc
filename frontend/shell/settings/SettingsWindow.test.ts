// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import { useUiStore } from '../stores/ui'
import SettingsWindow from './SettingsWindow.vue'
import { builtSettingsSections } from './settingsSections'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

// The window loads its pages lazily; loaded here first, no page is still loading
// when a test ends and its environment is torn down. Loading them takes long on a busy machine.
beforeAll(async () => {
  await Promise.all(builtSettingsSections().map((section) => section.page!()))
}, 60_000)

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
})

const shownSection = (wrapper: ReturnType<typeof mount>) => wrapper.get('[aria-current=page]').text()

describe('the settings window', () => {
  it('lists only the pages that can be shown, in order, and opens at Appearance without a request', () => {
    const wrapper = mount(SettingsWindow, { global: { plugins: [i18n] } })
    expect(wrapper.findAll('nav button').map((button) => button.text())).toEqual(['Weergave', 'Indeling', 'Persoonskaart', 'Werkbalk', 'Kaart', 'Sneltoetsen', 'Feedback & updates', 'AI', 'Hub'])
    expect(shownSection(wrapper)).toBe('Weergave')
    expect(useUiStore().settingsSection).toBe('appearance')
  })

  it('opens at the page last asked for and follows later requests, ignoring pages it does not have', async () => {
    const ui = useUiStore()
    ui.showSettings('layout')
    const wrapper = mount(SettingsWindow, { global: { plugins: [i18n] } })
    expect(shownSection(wrapper)).toBe('Indeling')
    for (const [request, shown] of [
      ['appearance', 'Weergave'],
      ['map', 'Kaart'],
      ['nonsense', 'Kaart'],
      ['layout', 'Indeling'],
    ]) {
      ui.showSettings(request!)
      await flushPromises()
      expect(shownSection(wrapper)).toBe(shown)
    }
    expect(ui.settingsSection).toBe('layout')
    await wrapper.findAll('nav button')[0]!.trigger('click')
    expect(ui.settingsSection).toBe('appearance')
  })
})
