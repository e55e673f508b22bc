// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import CertaintySelect from './CertaintySelect.vue'
import PersonPicker from './PersonPicker.vue'
import PlacePicker from './PlacePicker.vue'
import SourcePicker from './SourcePicker.vue'

const found = vi.hoisted(() => ({
  persons: [] as { id: string; displayName: string; birth: unknown; death: unknown }[],
  places: [] as { id: string; name: string; path: string }[],
  sources: [] as { id: string; title: string; author: string | null }[],
  autocomplete: null as { places: boolean; minChars: number } | null,
  execute: vi.fn(),
}))

vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db: {} }, execute: found.execute }) }))
vi.mock('@/tree/keyValues', () => ({ getSetting: async () => found.autocomplete }))
vi.mock('@/records/persons/queries', () => ({ listPersons: async () => found.persons }))
vi.mock('@/records/places/queries/searchPlaces', () => ({ searchPlaces: async () => found.places }))
vi.mock('@/records/sources/queries', () => ({ searchSources: async () => found.sources }))

const mountHere = <C>(component: C, props: Record<string, unknown> = {}) =>
  mount(component as never, { props: props as never, attachTo: document.body, global: { plugins: [i18n] } })

const optionTexts = (wrapper: ReturnType<typeof mountHere>) => wrapper.findAll('[role="option"]').map((option) => option.text())

beforeEach(() => {
  vi.useFakeTimers()
  found.persons = []
  found.places = []
  found.sources = []
  found.autocomplete = null
  found.execute.mockReset()
})
afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

describe('PersonPicker', () => {
  it('with text allowed, offers a name nobody has as text; Enter gives the trimmed text and empties the field', async () => {
    const picker = mountHere(PersonPicker, { allowText: true })
    const input = picker.find('input')
    await input.setValue(' Pieter Puk ')
    await flushPromises()
    expect(optionTexts(picker)).toEqual(['"Pieter Puk" als tekst toevoegen'])
    await input.trigger('keydown', { key: 'Enter' })
    expect(picker.emitted('text')).toEqual([['Pieter Puk']])
    expect((input.element as HTMLInputElement).value).toBe('')
  })

  it('moves the highlight with the arrows, stopping at the last, and picks with Enter', async () => {
    found.persons = [
      { id: 'p1', displayName: 'Jan Jansen', birth: { kind: 'exact', date: { year: 1850 } }, death: { kind: 'none' } },
      { id: 'p2', displayName: 'Jan Pietersen', birth: { kind: 'none' }, death: { kind: 'none' } },
    ]
    const picker = mountHere(PersonPicker)
    const input = picker.find('input')
    await input.setValue('jan')
    await flushPromises()
    expect(optionTexts(picker)).toEqual(['Jan Jansen1850', 'Jan Pietersen'])
    for (let i = 0; i < 3; i++) await input.trigger('keydown', { key: 'ArrowDown' })
    await input.trigger('keydown', { key: 'Enter' })
    expect(picker.emitted('pick')).toEqual([['p2']])
  })
})

describe('PlacePicker', () => {
  async function openWith(typed: string, props: Record<string, unknown> = {}) {
    const picker = mountHere(PlacePicker, props)
    await picker.find('button').trigger('click')
    await flushPromises()
    const input = picker.find('input')
    await input.setValue(typed)
    await vi.advanceTimersByTimeAsync(120)
    await flushPromises()
    return { picker, input }
  }

  it.each(['dokkum', 'Dokkum '])('offers no new place for "%s" when Dokkum exists', async (typed) => {
    found.places = [{ id: 'd', name: 'Dokkum', path: 'Dokkum, Friesland' }]
    const { picker } = await openWith(typed)
    expect(optionTexts(picker)).toEqual(['DokkumFriesland'])
  })

  it('with place suggestions off, only offers to create', async () => {
    found.autocomplete = { places: false, minChars: 0 }
    found.places = [{ id: 'd', name: 'Dokkum', path: 'Dokkum' }]
    const { picker } = await openWith('Dok')
    expect(optionTexts(picker)).toEqual(['+ Nieuwe plaats "Dok"'])
  })

  it('below the minimum letters lists nothing and says to type', async () => {
    found.autocomplete = { places: true, minChars: 3 }
    found.places = [{ id: 'd', name: 'Dokkum', path: 'Dokkum' }]
    const { picker } = await openWith('')
    expect(picker.text()).toContain('Typ om te zoeken')
  })

  it('Enter typed right after the text commits a place found for that text, not for the text before', async () => {
    found.places = [{ id: 'dokkum', name: 'Dokkum', path: 'Dokkum' }]
    const { picker, input } = await openWith('Do')
    expect(optionTexts(picker)).toEqual(['Dokkum', '+ Nieuwe plaats "Do"'])
    found.places = [{ id: 'drachten', name: 'Drachten', path: 'Drachten' }]
    await input.setValue('Drachten')
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(picker.emitted('commit')).toEqual([['drachten']])
  })

  it('creates a place from the create row and commits its id; Escape closes without committing', async () => {
    found.execute.mockResolvedValue({ result: 'new-place' })
    const { picker, input } = await openWith('Ee')
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(found.execute.mock.calls[0][1]).toEqual({ name: 'Ee' })
    expect(picker.emitted('commit')).toEqual([['new-place']])
    const again = await openWith('Ee')
    await again.input.trigger('keydown', { key: 'Escape' })
    expect(again.picker.find('input').exists()).toBe(false)
    expect(again.picker.emitted('commit')).toBeUndefined()
  })
})

describe('SourcePicker', () => {
  it('offers no new source for an existing title in other case, but does for one that only starts the same', async () => {
    found.sources = [{ id: 's1', title: 'BS Geboorte', author: null }]
    const picker = mountHere(SourcePicker)
    const input = picker.find('input')
    await input.setValue('BS GEBOORTE')
    await flushPromises()
    expect(optionTexts(picker)).toEqual(['BS Geboorte'])
    await input.setValue('BS Geb')
    await flushPromises()
    expect(optionTexts(picker)).toEqual(['BS Geboorte', 'Nieuwe bron "BS Geb"'])
  })

  it('creates the typed source on its row and picks it', async () => {
    found.execute.mockResolvedValue({ result: 's9' })
    const picker = mountHere(SourcePicker)
    const input = picker.find('input')
    await input.setValue(' Doopboek ')
    await flushPromises()
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(found.execute.mock.calls[0][1]).toEqual({ title: 'Doopboek' })
    expect(picker.emitted('pick')).toEqual([['s9']])
  })
})

describe('CertaintySelect', () => {
  it.each([
    [0, 'var(--unr)'],
    [2, 'var(--prob)'],
    [7, 'var(--ok)'],
  ])('shows %s in the colour %s and commits the chosen number', async (value, colour) => {
    const select = mountHere(CertaintySelect, { modelValue: value })
    expect(select.find('[aria-hidden="true"]').attributes('style')).toContain(colour)
    await select.find('select').setValue('1')
    expect(select.emitted('commit')).toEqual([[1]])
  })
})
