// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useSelectionStore } from '@/editing/stores/selection'
import { i18n } from '@/i18n'
import { NO_DATE } from '@/records/dates'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useSaveStore } from '@/tree/stores/save'
import { useTreeStore } from '@/tree/stores/tree'
import { usePrefsStore } from '../stores/prefs'
import BottomBars from './BottomBars.vue'

// The tree room answers what the frame reads of the open tree, as at start.
composeFeatures()

// Mounting whole views takes long on a loaded machine.
vi.setConfig({ testTimeout: 30_000 })

beforeEach(async () => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
  usePrefsStore().prefs.language = 'en'
  const db = { query: async (sql: string) => (sql.includes('FROM branches') ? [{ name: 'main' }] : []) }
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db } as unknown as OpenTree
  await flushPromises()
})

const mountBars = () => mount(BottomBars, { global: { plugins: [i18n] } })

describe('the save state in the status row', () => {
  it('shows a write that failed outside any command, with its message as the hint, until saving reports it', async () => {
    const wrapper = mountBars()
    const save = useSaveStore()
    const state = () => wrapper.get('[data-status=save]')
    expect(state().text()).toBe('Saved')
    expect(state().attributes('title')).toBeUndefined()

    let fail!: (error: Error) => void
    void save.track(new Promise((_, reject) => (fail = reject))).catch(() => {})
    await flushPromises()
    expect(state().text()).toBe('Saving…')

    fail(new Error('sqlite: disk I/O error'))
    await flushPromises()
    expect(state().text()).toBe('Not saved')
    expect(state().attributes('title')).toBe('sqlite: disk I/O error')

    expect(await save.flush()).toBe('sqlite: disk I/O error')
    await flushPromises()
    expect(state().text()).toBe('Saved')
  })
})

describe('the status row', () => {
  it('names the open tree and its branch, and says Ready without one', async () => {
    const wrapper = mountBars()
    await flushPromises()
    expect(wrapper.get('[data-status=last]').text()).toBe('Jansen opened')
    expect(wrapper.get('[data-status=branch]').text()).toBe('main')
    useTreeStore().tree = null
    await flushPromises()
    expect(wrapper.get('[data-status=last]').text()).toBe('Ready')
    expect(wrapper.find('[data-status=branch]').exists()).toBe(false)
  })

  it('shows the last action, such as a branch switch, with its check mark, until another tree opens', async () => {
    const wrapper = mountBars()
    await flushPromises()
    expect(wrapper.find('[data-status=last] svg').exists()).toBe(false)
    useTreeStore().events.emit('command.executed', { commandId: '', type: 'branch.switch', label: 'Switched branch' })
    await flushPromises()
    expect(wrapper.get('[data-status=last]').text()).toBe('Switched branch')
    expect(wrapper.get('[data-status=last] svg').classes()).toContain('text-ok')
    useTreeStore().tree = null
    await flushPromises()
    expect(wrapper.get('[data-status=last]').text()).toBe('Ready')
  })

  it("gives the newest snapshot's time on the 24-hour clock of the interface's language", async () => {
    const taken = new Date(2026, 11, 16, 16, 27).toISOString()
    const snapshot = { id: 's1', branch_id: 'main', label: 'Automatisch', kind: 'auto', last_seq: 1, created_at: taken, app_version: null, note: null }
    const query = async (sql: string) => (sql.includes('FROM snapshots') ? [snapshot] : sql.includes('FROM branches') ? [{ name: 'main' }] : [])
    useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: { query } } as unknown as OpenTree
    const wrapper = mountBars()
    await flushPromises()
    expect(wrapper.get('[data-status=snapshot]').text()).toContain('16:27')
    usePrefsStore().prefs.language = 'nl'
    await flushPromises()
    expect(wrapper.get('[data-status=snapshot]').text()).toContain('16:27')
  })

  it('steps the text size within its bounds and clears the style preset', async () => {
    const prefs = usePrefsStore().prefs
    prefs.fontSize = 22
    prefs.preset = 'classic'
    const wrapper = mountBars()
    await flushPromises()
    const [smaller, larger] = ['A−', 'A+'].map((text) => wrapper.findAll('button').find((button) => button.text() === text)!)
    expect(larger.attributes('disabled')).toBeDefined()
    await smaller.trigger('click')
    expect(prefs.fontSize).toBe(21)
    expect(prefs.preset).toBeNull()
  })

  it('zooms in up to 160 % and no further', async () => {
    const prefsStore = usePrefsStore()
    prefsStore.setZoom(1.55)
    const wrapper = mountBars()
    const zoomIn = wrapper.get('[aria-label="Zoom in"]')
    await zoomIn.trigger('click')
    await zoomIn.trigger('click')
    expect(prefsStore.prefs.zoom).toBe(1.6)
    expect(wrapper.get('[data-status=zoom]').text()).toBe('160%')
  })
})

describe('the row of recent persons', () => {
  it('shows the ten viewed last, marks the current one and makes a clicked one current', async () => {
    const selection = useSelectionStore()
    const wrapper = mountBars()
    selection.recent = Array.from({ length: 12 }, (_, n) => ({ id: `p${n}`, displayName: n === 1 ? '' : `Persoon ${n}`, sex: 'M', birth: NO_DATE, death: NO_DATE }))
    selection.currentId = 'p0'
    await flushPromises()
    const shown = () => wrapper.findAll('[data-recent-person]')
    expect(shown().map((button) => button.text())).toEqual(['Persoon 0', '(unnamed)', ...Array.from({ length: 8 }, (_, n) => `Persoon ${n + 2}`)])
    expect(wrapper.findAll('[aria-current=true]').map((button) => button.attributes('data-recent-person'))).toEqual(['p0'])
    await shown()[3].trigger('click')
    expect(selection.currentId).toBe('p3')
  })

  it('is not there without an open tree', async () => {
    await useTreeStore().close()
    const wrapper = mountBars()
    await flushPromises()
    expect(wrapper.find('[data-testid=recent-row]').exists()).toBe(false)
    expect(wrapper.find('[data-testid=status-row]').exists()).toBe(true)
  })
})
