// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import type { PersonDetail } from '@/records/persons/queries'
import MiscTab from './MiscTab.vue'

const calls = vi.hoisted(() => ({ execute: vi.fn() }))
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db: {} }, execute: calls.execute }) }))

const person = { id: 'p1', privacy: 'auto', living: null, stillborn: false, excludeFromChecks: false, vitals: {}, todos: [] } as unknown as PersonDetail

describe('MiscTab todo field', () => {
  it('empties once the todo is stored, but keeps what was typed meanwhile and what failed to store', async () => {
    const answers: ((ok: unknown) => void)[] = []
    calls.execute.mockImplementation(() => new Promise((resolve) => answers.push(resolve)))
    const wrapper = mount(MiscTab, { props: { person }, global: { plugins: [i18n] } })
    const field = wrapper.find('input[placeholder]')
    const text = () => (field.element as HTMLInputElement).value

    await field.setValue(' Doopboek ')
    await wrapper.find('form').trigger('submit')
    await field.setValue('Militieregister')
    answers.shift()!({ result: 't1' })
    await flushPromises()
    expect(calls.execute.mock.calls[0]![1]).toEqual({ personId: 'p1', text: 'Doopboek' })
    expect(text()).toBe('Militieregister')

    await wrapper.find('form').trigger('submit')
    answers.shift()!({ result: 't2' })
    await flushPromises()
    expect(text()).toBe('')

    await field.setValue('Kerkboek')
    await wrapper.find('form').trigger('submit')
    answers.shift()!(null)
    await flushPromises()
    expect(text()).toBe('Kerkboek')
  })
})
