// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import { i18n } from '@/i18n'
import type { PersonDetail } from '@/records/persons/queries/getPersonDetail'
import MergeDialog from './MergeDialog.vue'

const state = vi.hoisted(() => ({ execute: vi.fn(), details: new Map<string, unknown>() }))
const ui = reactive({ mergeRequest: null as null | { a: string; b: string } })
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db: {} }, isOpen: true, execute: state.execute }) }))
vi.mock('@/shell/stores/ui', () => ({ useUiStore: () => ui }))
vi.mock('@/editing/stores/selection', () => ({ useSelectionStore: () => ({ select: vi.fn() }) }))
vi.mock('../../duplicates/stores/duplicates', () => ({ useDuplicatesStore: () => ({ list: [], scan: vi.fn() }) }))
vi.mock('@/records/persons/queries/getPersonDetail', () => ({ getPersonDetail: async (_db: unknown, id: string) => state.details.get(id) ?? null }))

const year = (y: number) => ({ date: { kind: 'exact', date: { year: y } } })
const person = (id: string, more: Partial<PersonDetail>) => ({ id, displayName: id, sex: 'U', privacy: 'auto', living: null, vitals: {}, ...more })

beforeEach(() => {
  state.execute.mockReset()
  state.execute.mockResolvedValue({ result: null })
  state.details = new Map<string, unknown>([
    ['Jan', person('Jan', { sex: 'U', living: true, vitals: { birth: year(1850) } as PersonDetail['vitals'] })],
    ['Jantje', person('Jantje', { sex: 'F', privacy: 'private', living: false, vitals: { baptism: year(1850), burial: year(1920) } as PersonDetail['vitals'] })],
  ])
})

async function opened() {
  const wrapper = mount(MergeDialog, { global: { plugins: [i18n] }, attachTo: document.body })
  ui.mergeRequest = { a: 'Jan', b: 'Jantje' }
  await flushPromises()
  return wrapper
}

const button = (text: string) => [...document.querySelectorAll('button')].find((element) => element.textContent?.trim() === text)

describe('the merge dialog', () => {
  it('compares every field the merge chooses, in words', async () => {
    const wrapper = await opened()
    const rows = [...document.querySelectorAll('tbody tr')].map((row) => [...row.querySelectorAll('th, td')].map((cell) => cell.textContent?.trim()))
    expect(rows).toEqual([
      ['Naam', 'Jan', 'Jantje'],
      ['Geslacht', 'Onbekend', 'Vrouw'],
      ['In leven', 'In leven', 'Overleden'],
      ['Privacy', 'Automatisch', 'Privé'],
      ['Geboorte', '1850', '—'],
      ['Religie', '—', '1850'],
      ['Overlijden', '—', '—'],
      ['Begraven', '—', '1920'],
    ])
    wrapper.unmount()
  })

  it('merges with the choice of every field; best per field takes the other sex and the dates the kept one lacks', async () => {
    const wrapper = await opened()
    button('Beste per veld')?.click()
    await flushPromises()
    button('Samenvoegen')?.click()
    await flushPromises()
    const [[command, args]] = state.execute.mock.calls
    expect(command.type).toBe('person.merge')
    expect(args).toEqual({
      keepId: 'Jan',
      dropId: 'Jantje',
      choices: { sex: 'drop', living: 'keep', privacy: 'keep', primaryName: 'keep', vitals: { birth: 'keep', baptism: 'drop', death: 'keep', burial: 'drop' } },
    })
    wrapper.unmount()
  })
})
