// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import { makePeriod, NO_DATE, type GenDate } from '@/records/dates'
import { part } from '@/records/dates/dateBuilders.testing'
import PeriodInput from './PeriodInput.vue'

// The caller stores each commit and hands the stored date back later, when its reload
// arrives; the test decides when that is.
function periodInput(modelValue: GenDate) {
  const wrapper = mount(PeriodInput, { props: { modelValue, ariaLabel: 'Adres' }, attachTo: document.body, global: { plugins: [i18n] } })
  const side = (name: 'Van' | 'Tot') => wrapper.get(`input[aria-label="Adres — ${name}"]`)
  return {
    wrapper,
    commits: () => wrapper.emitted('commit')?.map(([date]) => date) ?? [],
    async type(name: 'Van' | 'Tot', text: string) {
      await side(name).setValue(text)
    },
    async leave(name: 'Van' | 'Tot') {
      await side(name).trigger('blur')
    },
    async arrive(stored: GenDate) {
      await wrapper.setProps({ modelValue: stored })
    },
  }
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('PeriodInput with a reload held back', () => {
  const monthToDay = makePeriod(part(1965, 5), part(1977, 8, 12))

  it('keeps a side emptied while the reload of its previous commit was on its way', async () => {
    const period = periodInput(makePeriod(part(1965), part(1977, 8, 12)))
    await period.type('Van', 'mei 1965')
    await period.leave('Van')
    await period.type('Van', '')
    await period.arrive(monthToDay)
    await period.leave('Van')
    await period.type('Tot', '')
    await period.leave('Tot')
    expect(period.commits()).toEqual([monthToDay, makePeriod(undefined, part(1977, 8, 12)), NO_DATE])
  })
})

describe('PeriodInput before the year 1000', () => {
  it('shows a year below 1000 in four digits and takes one picked in the calendar', async () => {
    const period = periodInput(makePeriod(part(850), part(1850)))
    expect((period.wrapper.get('input[aria-label="Adres — Van"]').element as HTMLInputElement).value).toBe('0850')
    period.wrapper.findAllComponents({ name: 'DatePicker' })[0].vm.$emit('pick', part(967, 3))
    await period.wrapper.vm.$nextTick()
    expect(period.commits()).toEqual([makePeriod(part(967, 3), part(1850))])
  })
})
