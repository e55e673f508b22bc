// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import ShortcutsDialog from '../shortcuts/ShortcutsDialog.vue'
import { shortcutManager } from '../shortcuts/shortcutManager'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import ShortcutsSection from './ShortcutsSection.vue'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

// Mounting whole views takes long on a loaded machine.
vi.setConfig({ testTimeout: 30_000 })

beforeEach(async () => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
  usePrefsStore().prefs.language = 'en'
  await flushPromises()
})
afterEach(() => {
  document.body.innerHTML = ''
  shortcutManager.use('aldfaer', {})
})

const mountSection = () => mount(ShortcutsSection, { global: { plugins: [i18n] }, attachTo: document.body })
const row = (wrapper: ReturnType<typeof mountSection>, id: string) => wrapper.get(`[data-action="${id}"]`)
const keyButton = (wrapper: ReturnType<typeof mountSection>, id: string) => row(wrapper, id).findAll('button')[0]!

async function record(wrapper: ReturnType<typeof mountSection>, id: string, presses: KeyboardEventInit[]): Promise<void> {
  await keyButton(wrapper, id).trigger('click')
  await flushPromises()
  expect(shortcutManager.capturing).toBe(true)
  for (const press of presses) await keyButton(wrapper, id).trigger('keydown', press)
}

describe('a binding of the user that duplicates another', () => {
  it('is warned about in the settings and the list until it is removed', async () => {
    const prefs = usePrefsStore().prefs
    const wrapper = mountSection()
    await record(wrapper, 'file.save', [{ key: 'Control', ctrlKey: true }, { key: 'o', ctrlKey: true }])
    expect(shortcutManager.capturing).toBe(false)
    expect(prefs.shortcuts.overrides).toEqual({ 'file.save': 'Ctrl+O' })
    expect(wrapper.get('[role=alert]').text()).toBe('1 duplicate shortcut')
    expect(wrapper.findAll('[data-conflict]').map((button) => button.element.closest('[data-action]')!.getAttribute('data-action')).sort()).toEqual([
      'file.open',
      'file.save',
    ])

    useUiStore().shortcutsOpen = true
    const dialog = mount(ShortcutsDialog, { global: { plugins: [i18n] }, attachTo: document.body })
    await flushPromises()
    const alert = () => document.querySelector('[data-testid=shortcuts-dialog] [role=alert]')
    expect(alert()?.textContent).toBe('Warning: duplicate keys: Ctrl+O')

    await row(wrapper, 'file.save').get('[aria-label="Restore default"]').trigger('click')
    await flushPromises()
    expect(prefs.shortcuts.overrides).toEqual({})
    expect(wrapper.find('[role=alert]').exists()).toBe(false)
    expect(wrapper.findAll('[data-conflict]')).toEqual([])
    expect(alert()).toBeNull()
    dialog.unmount()
  })
})

describe('recording a combination', () => {
  it('keeps recording through a bare modifier, takes Shift+F2, and Escape leaves the binding alone', async () => {
    const prefs = usePrefsStore().prefs
    const wrapper = mountSection()
    await record(wrapper, 'view.zoomIn', [{ key: 'Escape' }])
    expect(shortcutManager.capturing).toBe(false)
    expect(prefs.shortcuts.overrides).toEqual({})
    await record(wrapper, 'view.zoomIn', [{ key: 'Shift', shiftKey: true }])
    expect(shortcutManager.capturing).toBe(true)
    await keyButton(wrapper, 'view.zoomIn').trigger('keydown', { key: 'F2', shiftKey: true })
    expect(prefs.shortcuts.overrides).toEqual({ 'view.zoomIn': 'Shift+F2' })
    expect(keyButton(wrapper, 'view.zoomIn').text()).toBe('Shift+F2')
  })

  it('switching the profile keeps the overrides; reset returns to aldfaer without them', async () => {
    const prefs = usePrefsStore().prefs
    prefs.shortcuts.overrides = { 'view.zoomIn': 'F2' }
    const wrapper = mountSection()
    await wrapper.findAll('button').find((button) => button.text() === 'Modern')!.trigger('click')
    await flushPromises()
    expect(shortcutManager.profileName).toBe('modern')
    expect(keyButton(wrapper, 'view.zoomIn').text()).toBe('F2')
    expect(keyButton(wrapper, 'palette.open').text()).toBe('Ctrl+K')
    await wrapper.findAll('button').find((button) => button.text() === 'Reset to default')!.trigger('click')
    await flushPromises()
    expect(prefs.shortcuts).toEqual({ profile: 'aldfaer', overrides: {} })
    expect(keyButton(wrapper, 'palette.open').text()).toBe('none')
  })
})
