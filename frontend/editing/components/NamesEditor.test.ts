// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import type { PersonName } from '@/records/persons/queries'
import NamesEditor from './NamesEditor.vue'

const calls = vi.hoisted(() => ({ execute: vi.fn() }))
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ execute: calls.execute }) }))

beforeEach(() => {
  setActivePinia(createPinia())
  calls.execute.mockReset()
})

function editor(names: PersonName[] = []) {
  const wrapper = mount(NamesEditor, { props: { personId: 'p1', names }, attachTo: document.body, global: { plugins: [i18n] } })
  const field = (name: string) => wrapper.find(`[data-block="draft"] [data-field="${name}"]`)
  return { wrapper, field, commands: () => calls.execute.mock.calls.map(([command, args]) => [command.type, args]) }
}

async function commit(field: ReturnType<ReturnType<typeof editor>['field']>, text: string): Promise<void> {
  await field.setValue(text)
  await field.trigger('blur')
}

describe('the draft of a person without names', () => {
  it('turns a surname committed before the add has answered into an update of the same name', async () => {
    let answerAdd: (answer: { result: string }) => void = () => {}
    calls.execute.mockImplementation((command: { type: string }) =>
      command.type === 'name.add' ? new Promise((resolve) => (answerAdd = resolve)) : Promise.resolve({ result: undefined }),
    )
    const { field, commands } = editor()
    await commit(field('given'), 'Jan')
    await commit(field('surname'), 'Jansen')
    expect(commands()).toEqual([['name.add', { personId: 'p1', name: { given: 'Jan' }, makePrimary: true }]])
    answerAdd({ result: 'n1' })
    await flushPromises()
    expect(commands()).toEqual([
      ['name.add', { personId: 'p1', name: { given: 'Jan' }, makePrimary: true }],
      ['name.update', { id: 'n1', patch: { surname: 'Jansen' } }],
    ])
  })

  it('tries the add again after one that failed, and commits nothing for a blank field', async () => {
    calls.execute.mockResolvedValueOnce(null).mockResolvedValue({ result: 'n2' })
    const { field, commands } = editor()
    await commit(field('given'), '   ')
    await commit(field('given'), 'Jan')
    await flushPromises()
    await commit(field('surname'), 'Jansen')
    await flushPromises()
    expect(commands()).toEqual([
      ['name.add', { personId: 'p1', name: { given: 'Jan' }, makePrimary: true }],
      ['name.add', { personId: 'p1', name: { surname: 'Jansen' }, makePrimary: true }],
    ])
  })
})
