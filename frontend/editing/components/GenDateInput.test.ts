// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import type { GenDate } from '@/records/dates'
import GenDateInput from './GenDateInput.vue'

const stored: GenDate = { kind: 'exact', date: { year: 1850, month: 3, day: 12 } }

function dateInput(modelValue: GenDate = { kind: 'none' }) {
  const wrapper = mount(GenDateInput, { props: { modelValue, ariaLabel: 'Geboorte — datum' }, attachTo: document.body, global: { plugins: [i18n] } })
  const input = wrapper.find('input')
  const element = input.element as HTMLInputElement
  return {
    wrapper,
    input,
    element,
    commits: () => wrapper.emitted('commit')?.map(([date]) => date) ?? [],
    async type(text: string) {
      element.focus()
      await input.trigger('focus')
      await input.setValue(text)
    },
    async leave() {
      await input.trigger('blur')
    },
  }
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('GenDateInput', () => {
  it('shows the stored date in its short Dutch form', () => {
    expect(dateInput(stored).element.value).toBe('12-3-1850')
  })

  it('keeps a date that does not exist, with its alert, and commits nothing; Escape restores the stored date', async () => {
    const field = dateInput(stored)
    await field.type('30-2-1850')
    await field.leave()
    expect(field.commits()).toEqual([])
    expect(field.element.value).toBe('30-2-1850')
    expect(field.wrapper.find('[role="alert"]').text()).toBe('Deze datum bestaat niet. Pas hem aan of druk op Esc.')
    expect(field.input.classes()).toContain('border-err')
    await field.input.trigger('keydown', { key: 'Escape' })
    expect(field.element.value).toBe('12-3-1850')
    expect(field.wrapper.emitted('cancel')).toHaveLength(1)
    expect(field.commits()).toEqual([])
  })

  it.each<[string, string, GenDate]>([
    ['a qualified year', 'ca. 1850', { kind: 'about', date: { year: 1850 } }],
    ['text it cannot read, as text', 'kort na de oorlog', { kind: 'text', text: 'kort na de oorlog' }],
    ['an emptied field, as no date', '', { kind: 'none' }],
  ])('commits %s on leaving the field', async (_, typed, committed) => {
    const field = dateInput(typed === '' ? stored : undefined)
    await field.type(typed)
    await field.leave()
    expect(field.commits()).toEqual([committed])
  })

  it('marks text it cannot read with the warning border and says it is kept as text', async () => {
    const field = dateInput()
    await field.type('kort na de oorlog')
    expect(field.input.classes()).toContain('border-warn')
    expect(field.wrapper.text()).toContain('Niet herkend: wordt als tekst bewaard')
  })

  it('commits nothing for the stored date typed another way, and keeps it as typed', async () => {
    const field = dateInput(stored)
    await field.type('12 maart 1850')
    expect(field.wrapper.text()).toContain('exact: 12 maart 1850')
    await field.leave()
    expect(field.commits()).toEqual([])
    expect(field.element.value).toBe('12 maart 1850')
  })

  it.each<[string, GenDate]>([
    ['between', { kind: 'between', from: { year: 1850 }, to: { year: 1850 } }],
    ['text', { kind: 'text', text: 'ca. 1850' }],
  ])('converts "ca. 1850" to the kind %s', async (kind, converted) => {
    const field = dateInput({ kind: 'about', date: { year: 1850 } })
    await field.wrapper.find('select').setValue(kind)
    expect(field.commits()).toEqual([converted])
    expect((field.wrapper.find('select').element as HTMLSelectElement).value).toBe(kind)
  })

  it('takes a stored change in its normalised form', async () => {
    const field = dateInput()
    await field.type('12 maart 1850')
    await field.leave()
    await field.wrapper.setProps({ modelValue: stored })
    expect(field.element.value).toBe('12-3-1850')
  })

  it('keeps a date typed after a commit when the stored date of that commit arrives late', async () => {
    const field = dateInput()
    await field.type('12 maart 1850')
    await field.leave()
    await field.type('1851')
    await field.wrapper.setProps({ modelValue: stored })
    expect(field.element.value).toBe('1851')
    await field.leave()
    expect(field.commits()).toEqual([stored, { kind: 'exact', date: { year: 1851 } }])
  })
})
