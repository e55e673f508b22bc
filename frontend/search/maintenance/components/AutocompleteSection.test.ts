// @vitest-environment jsdom
// The place suggestion setting: a change made while the stored setting is still being
// read keeps both the change and the stored parts it did not touch.
import { flushPromises, mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import AutocompleteSection from './AutocompleteSection.vue'

const written: unknown[] = []
let releaseRead: (rows: Record<string, unknown>[]) => void = () => {}
const db = {
  query: vi.fn(() => new Promise<Record<string, unknown>[]>((resolve) => (releaseRead = resolve))),
  executeBatch: vi.fn(async (statements: { params: unknown[] }[]) => {
    written.push(JSON.parse(String(statements[0].params[1])))
    return []
  }),
}
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db }, viewing: null }) }))

describe('AutocompleteSection', () => {
  it('lays changes made before the stored setting arrives over the stored setting', async () => {
    const wrapper = mount(AutocompleteSection, { global: { plugins: [i18n] } })
    await wrapper.get('input[type=checkbox]').setValue(false)
    await wrapper.get('select').setValue('2')
    expect(written).toEqual([])

    releaseRead([{ value: JSON.stringify({ places: true, minChars: 3 }) }])
    await flushPromises()
    expect(written).toEqual([
      { places: false, minChars: 3 },
      { places: false, minChars: 2 },
    ])
    expect((wrapper.get('input[type=checkbox]').element as HTMLInputElement).checked).toBe(false)
    expect((wrapper.get('select').element as HTMLSelectElement).value).toBe('2')
  })
})
