// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import { makePeriod, type GenDate } from '@/records/dates'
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
    /** A click into the field and Tab out of it, typing nothing. */
    async passThrough() {
      element.focus()
      await input.trigger('focus')
      await input.trigger('keydown', { key: 'Tab' })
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

  // Each of these once read back as another date, so passing through the field stored that.
  it.each<[string, GenDate, string]>([
    ['an exact year below 1000', { kind: 'exact', date: { year: 967 } }, '0967'],
    ['the year 1', { kind: 'exact', date: { year: 1 } }, '0001'],
    ['the year 999', { kind: 'exact', date: { year: 999 } }, '0999'],
    ['the year 1000', { kind: 'exact', date: { year: 1000 } }, '1000'],
    ['the year 9999', { kind: 'exact', date: { year: 9999 } }, '9999'],
    ['a day below 1000', { kind: 'before', date: { year: 850, month: 1, day: 5 } }, 'vóór 5-1-0850'],
    ['a text date that reads as a date', { kind: 'text', text: 'ca. 1850' }, 'ca. 1850'],
    ['a double-dated year', { kind: 'text', text: '1850/51' }, '1850/51'],
    ['a period whose start lies after its end', makePeriod({ year: 1860 }, { year: 1850 }), 'van 1860 tot 1850'],
  ])('shows %s in a form that stands for it, and commits nothing for focus then Tab', async (_, date, shown) => {
    const field = dateInput(date)
    expect(field.element.value).toBe(shown)
    await field.passThrough()
    expect(field.commits()).toEqual([])
    expect(field.element.value).toBe(shown)
  })

  it('commits nothing for a year below 1000 typed again in the form it is shown', async () => {
    const field = dateInput({ kind: 'exact', date: { year: 967 } })
    await field.type('0967 ')
    expect(field.wrapper.text()).toContain('exact: 967')
    await field.leave()
    expect(field.commits()).toEqual([])
  })

  it.each<[string, string]>([
    ['967', 'Niet herkend: wordt als tekst bewaard. Een jaar vóór 1000 heeft vier cijfers: typ 0967'],
    ['abt 850', 'Niet herkend: wordt als tekst bewaard. Een jaar vóór 1000 heeft vier cijfers: typ abt 0850'],
    ['85', 'Niet herkend: wordt als tekst bewaard'],
  ])('says how to type the year of %j, which stays text by the grammar', async (typed, hint) => {
    const field = dateInput()
    await field.type(typed)
    expect(field.wrapper.find('p').text()).toBe(hint)
    expect(field.input.classes()).toContain('border-warn')
    await field.leave()
    expect(field.commits()).toEqual([{ kind: 'text', text: typed }])
  })

  it('takes a typed double-dated year as text instead of refusing it', async () => {
    const field = dateInput()
    await field.type('1850/51')
    expect(field.wrapper.find('[role="alert"]').exists()).toBe(false)
    await field.leave()
    expect(field.commits()).toEqual([{ kind: 'text', text: '1850/51' }])
  })

  it('puts a year below 1000 picked in the calendar into the field in four digits', async () => {
    const field = dateInput()
    field.wrapper.findComponent({ name: 'DatePicker' }).vm.$emit('pick', { year: 967, month: 3 })
    await field.wrapper.vm.$nextTick()
    expect(field.element.value).toBe('mrt 0967')
    expect(field.commits()).toEqual([{ kind: 'exact', date: { year: 967, month: 3 } }])
  })
})
