// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import CommandPalette from './CommandPalette.vue'
import { useSelectionStore } from '@/editing/stores/selection'
import type { PaletteRow } from './paletteSearches'
import { personSearch } from '@/editing/palette/personSearch'

// The rooms contribute the palette's searches and answer what it reads of the tree, as at start.
composeFeatures()

// Mounting whole views takes long on a loaded machine.
vi.setConfig({ testTimeout: 30_000 })

beforeEach(async () => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
  usePrefsStore().prefs.language = 'en'
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: { query: async () => [] } } as unknown as OpenTree
  await flushPromises()
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function openPalette() {
  const wrapper = mount(CommandPalette, { global: { plugins: [i18n] }, attachTo: document.body })
  useUiStore().paletteOpen = true
  await flushPromises()
  const input = document.querySelector<HTMLInputElement>('[data-testid=command-palette] input')!
  const rows = () => [...document.querySelectorAll('[data-testid=command-palette] [role=option]')].map((row) => row.getAttribute('data-row'))
  const selected = () => document.querySelector('[data-testid=command-palette] [aria-selected=true]')?.getAttribute('data-row')
  const type = async (text: string) => {
    input.value = text
    input.dispatchEvent(new Event('input'))
    await flushPromises()
  }
  const press = async (key: string) => {
    input.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }))
    await flushPromises()
  }
  const chip = async (label: string) => {
    ;[...document.querySelectorAll<HTMLButtonElement>('[data-testid=command-palette] [aria-pressed]')].find((b) => b.textContent!.startsWith(label))!.click()
    await flushPromises()
  }
  return { wrapper, input, rows, selected, type, press, chip }
}

describe('the command palette', () => {
  it('gets the focus, moves the highlight within the rows and runs the chosen action', async () => {
    const { input, rows, selected, type, press } = await openPalette()
    expect(document.activeElement).toBe(input)
    expect(rows()).toHaveLength(6)
    await type('zoom')
    expect(rows()).toEqual(['view.zoomIn', 'view.zoomOut', 'view.zoomReset'])
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowUp', 'ArrowUp']) await press(key)
    expect(selected()).toBe('view.zoomIn')
    await press('ArrowDown')
    await press('Enter')
    expect(useUiStore().paletteOpen).toBe(false)
    expect(usePrefsStore().prefs.zoom).toBe(0.9)
  })

  it('shows the answer of the newest search only, and a chip lets one kind through', async () => {
    const answers: ((rows: PaletteRow[]) => void)[] = []
    const chosen: string[] = []
    vi.spyOn(personSearch, 'find').mockImplementation(() => new Promise((resolve) => answers.push(resolve)))
    const person = (key: string) => ({ key, title: key, choose: () => chosen.push(key) })
    const { rows, type, press, chip, selected } = await openPalette()
    await type('Zo')
    await type('Zoo')
    answers[1]([person('Zoomer')])
    await flushPromises()
    answers[0]([person('Zorg')])
    await flushPromises()
    expect(rows()).toEqual(['Zoomer', 'view.zoomIn', 'view.zoomOut', 'view.zoomReset'])
    await type('zoom')
    answers[2]([person('Zoomer')])
    await flushPromises()
    expect(rows()).toEqual(['Zoomer', 'view.zoomIn', 'view.zoomOut', 'view.zoomReset'])
    await chip('Commands')
    expect(rows()).toEqual(['view.zoomIn', 'view.zoomOut', 'view.zoomReset'])
    await chip('All')
    expect(selected()).toBe('Zoomer')
    await press('Enter')
    expect(chosen).toEqual(['Zoomer'])
  })
})

describe('the search switches', () => {
  it('search again with the switch flipped and keep their state to the next opening', async () => {
    const find = vi.spyOn(personSearch, 'find').mockResolvedValue([])
    const { type } = await openPalette()
    const switchOf = (label: string) =>
      [...document.querySelectorAll<HTMLButtonElement>('[data-testid=command-palette] button[aria-pressed]')].find((b) => b.textContent!.trim() === label)!
    expect(switchOf('Spelling variants').getAttribute('aria-pressed')).toBe('true')
    expect(switchOf('Similar sounding').getAttribute('aria-pressed')).toBe('false')
    await type('jansz')
    switchOf('Similar sounding').click()
    await flushPromises()
    expect(find).toHaveBeenLastCalledWith(expect.anything(), 'jansz', { useThesaurus: true, useFuzzy: true })
    useUiStore().paletteOpen = false
    await flushPromises()
    useUiStore().paletteOpen = true
    await flushPromises()
    expect(switchOf('Similar sounding').getAttribute('aria-pressed')).toBe('true')
  })
})

describe('the offer of a new person', () => {
  const offer = () => document.querySelector('[data-testid=palette-new-person]')

  it('stands under "Nothing found" while no person matches, and Enter creates the person by that name', async () => {
    const treeStore = useTreeStore()
    treeStore.execute = vi.fn(async () => ({ result: 'new' })) as unknown as typeof treeStore.execute
    const { type, press } = await openPalette()
    expect(offer()).toBeNull()
    await type('  Jan de Vries ')
    expect(document.querySelector('#palette-results')!.textContent).toContain('Nothing found')
    expect(offer()!.textContent).toBe('Add new person: Jan de Vries')
    await press('Enter')
    expect(treeStore.execute).toHaveBeenCalledWith(expect.objectContaining({ type: 'person.create' }), {
      name: { given: 'Jan', prefix: 'de', surname: 'Vries' },
    })
    expect(useUiStore().paletteOpen).toBe(false)
    expect(useSelectionStore().currentId).toBe('new')
    expect(useUiStore().focusNameFor).toBe('new')
  })

  it.each([
    ['finds Jan de Vries, chooses him', ['p1'], false],
    ['finds nobody, creates the person', [], true],
  ])('Enter pressed before the search for the typed name answered: when the answer %s', async (_case, keys, creates) => {
    const treeStore = useTreeStore()
    treeStore.execute = vi.fn(async () => ({ result: 'new' })) as unknown as typeof treeStore.execute
    const answers: ((rows: PaletteRow[]) => void)[] = []
    const chosen: string[] = []
    vi.spyOn(personSearch, 'find').mockImplementation(() => new Promise((resolve) => answers.push(resolve)))
    const { type, press } = await openPalette()
    await type('Jan de Vries')
    await press('Enter')
    expect(treeStore.execute).not.toHaveBeenCalled()
    expect(useUiStore().paletteOpen).toBe(true)
    answers.at(-1)!(keys.map((key) => ({ key, title: 'Jan de Vries', choose: () => chosen.push(key) })))
    await flushPromises()
    expect(chosen).toEqual(keys)
    expect(vi.mocked(treeStore.execute).mock.calls.length > 0).toBe(creates)
    expect(useUiStore().paletteOpen).toBe(false)
  })

  it('is not offered while a person matches; choosing the person makes it current', async () => {
    vi.spyOn(personSearch, 'find').mockResolvedValue([{ key: 'p1', title: 'Jan de Vries', choose: () => useSelectionStore().select('p1') }])
    const { rows, type, press } = await openPalette()
    await type('Jan de Vries')
    expect(offer()).toBeNull()
    expect(rows()).toEqual(['p1'])
    await press('Enter')
    expect(useSelectionStore().currentId).toBe('p1')
    expect(useUiStore().paletteOpen).toBe(false)
  })
})
