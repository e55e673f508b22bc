// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import ToolbarSection from '../settings/ToolbarSection.vue'
import { shortcutManager } from '../shortcuts/shortcutManager'
import { usePrefsStore } from '../stores/prefs'
import Toolbar from './Toolbar.vue'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

/** A fresh page: new stores that read the preferences stored by the last one. */
async function restart(): Promise<void> {
  setActivePinia(createPinia())
  usePrefsStore().prefs.language = 'en'
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: { query: async () => [] } } as unknown as OpenTree
  await flushPromises()
}

// Mounting whole views takes long on a loaded machine.
vi.setConfig({ testTimeout: 30_000 })

beforeEach(async () => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  await restart()
})

const options = { global: { plugins: [i18n] } }
const shownButtons = (wrapper: ReturnType<typeof mount>) => wrapper.findAll('[data-toolbar-button]').map((b) => b.attributes('data-toolbar-button'))
const shownItems = (wrapper: ReturnType<typeof mount>) => wrapper.findAll('[data-toolbar-item]').map((b) => b.attributes('data-toolbar-item'))

describe('the toolbar', () => {
  it('shows a partial stored order with the missing buttons in default order and a separator before person.delete only', async () => {
    usePrefsStore().prefs.toolbar.order = ['person.new', 'nav.back']
    const wrapper = mount(Toolbar, options)
    await flushPromises()
    expect(shownButtons(wrapper)).toEqual(['person.new', 'nav.back', 'nav.reference', 'nav.forward', 'person.delete'])
    // Only separators between the buttons; the one before the workspace switch is not theirs.
    const separators = wrapper.findAll('[role=toolbar] > span[aria-hidden=true]').filter((span) => span.element.nextElementSibling?.hasAttribute('data-toolbar-button'))
    expect(separators).toHaveLength(1)
    expect(separators[0].element.nextElementSibling?.getAttribute('data-toolbar-button')).toBe('person.delete')
  })

  it('keeps the order and the hidden parts that the settings chose across a restart', async () => {
    const section = mount(ToolbarSection, options)
    await section.get('[data-toolbar-row="nav.forward"]').get('[aria-label="Move up"]').trigger('click')
    await section.get('[data-toolbar-row="nav.back"]').get('input').setValue(false)
    await section.get('[data-toolbar-item-setting="theme"]').get('input').setValue(false)
    await flushPromises()
    section.unmount()

    await restart()
    const wrapper = mount(Toolbar, options)
    await flushPromises()
    expect(shownButtons(wrapper)).toEqual(['nav.forward', 'nav.reference', 'person.new', 'person.delete'])
    expect(shownItems(wrapper)).toEqual(['reports', 'branch', 'save'])
    const again = mount(ToolbarSection, options)
    expect(again.findAll('[data-toolbar-row]').map((row) => row.attributes('data-toolbar-row'))).toEqual([
      'nav.back',
      'nav.forward',
      'nav.reference',
      'person.new',
      'person.delete',
    ])
    expect((again.get('[data-toolbar-row="nav.back"] input').element as HTMLInputElement).checked).toBe(false)

    await again.findAll('button').find((button) => button.text() === 'Reset to default')!.trigger('click')
    await flushPromises()
    expect(shownButtons(wrapper)).toEqual(['nav.back', 'nav.reference', 'nav.forward', 'person.new', 'person.delete'])
    expect(shownItems(wrapper)).toEqual(['reports', 'branch', 'save', 'theme'])
  })

  it.each([
    ['Linux', 'Linux x86_64', 'Ctrl+K'],
    ['a Mac', 'MacIntel', '⌘K'],
  ])('shows the palette key of the profile on the search field, on %s the other profile\'s where it has none', async (_, platform, fallback) => {
    vi.stubGlobal('navigator', { ...navigator, platform })
    const wrapper = mount(Toolbar, options)
    const keys = () => wrapper.get('[data-tour=search] kbd').text()
    expect(keys()).toBe(fallback)
    usePrefsStore().prefs.shortcuts.profile = 'modern'
    await flushPromises()
    expect(keys()).toBe('Ctrl+K')
    shortcutManager.use('aldfaer', {})
    vi.unstubAllGlobals()
  })
})
