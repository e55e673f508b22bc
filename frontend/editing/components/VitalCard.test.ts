// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import type { GenDate } from '@/records/dates'
import type { VitalFact } from '@/records/persons/queries'
import VitalCard from './VitalCard.vue'

interface Checks {
  forField: () => { level: string }[]
  message: () => string
  guardVital: (personId: string, kind: string, date: GenDate) => Promise<string[]>
}

const calls = vi.hoisted(() => ({ execute: vi.fn(), checks: null as unknown as Checks }))
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db: {} }, execute: calls.execute }) }))
vi.mock('@/editing/cardFindings', () => ({ useCardFindings: () => calls.checks }))

const exact = (year: number, month: number, day: number): GenDate => ({ kind: 'exact', date: { year, month, day } })

function vital(kind: VitalFact['kind'], type: string, date: GenDate): VitalFact {
  return { id: `f-${kind}`, kind, type, date, time: null, placeId: null, placePath: null, address: null, institutionId: null, cause: null, description: null, certainty: 3 }
}

function checks(refusals: string[] = [], findings: { level: string }[] = []): Checks {
  return { forField: () => findings, message: () => 'melding', guardVital: vi.fn(async () => refusals) }
}

function card({ checks: given, ...props }: Record<string, unknown> & { checks: Checks }) {
  calls.checks = given
  const wrapper = mount(VitalCard, { props: props as never, attachTo: document.body, global: { plugins: [i18n] } })
  const dateField = wrapper.find('input[aria-label$="datum"]')
  return {
    wrapper,
    commands: () => calls.execute.mock.calls.map(([, args]) => args),
    async commitDate(text: string) {
      await dateField.trigger('focus')
      await dateField.setValue(text)
      await dateField.trigger('blur')
      await flushPromises()
    },
    async passThroughDate() {
      await dateField.trigger('focus')
      await dateField.trigger('keydown', { key: 'Tab' })
      await dateField.trigger('blur')
      await flushPromises()
    },
    dateText: () => (dateField.element as HTMLInputElement).value,
  }
}

beforeEach(() => calls.execute.mockReset())

describe('VitalCard', () => {
  it('shows the age at death from the birth date', () => {
    const { wrapper } = card({ personId: 'p1', kind: 'death', vital: vital('death', 'DEAT', exact(1920, 3, 11)), birth: exact(1850, 3, 12), checks: checks() })
    expect(wrapper.text()).toContain('69 jaar geworden')
    const noBirth = card({ personId: 'p1', kind: 'death', vital: vital('death', 'DEAT', exact(1920, 3, 11)), checks: checks() })
    expect(noBirth.wrapper.text()).not.toContain('jaar geworden')
  })

  it('refuses a date the checks call an error: the message shows, the stored date comes back, nothing is stored', async () => {
    const guarded = checks(['Overlijden ligt vóór de geboorte.'])
    const death = card({ personId: 'p1', kind: 'death', vital: vital('death', 'DEAT', exact(1920, 3, 11)), checks: guarded })
    await death.commitDate('1-1-1800')
    expect(guarded.guardVital).toHaveBeenCalledWith('p1', 'death', exact(1800, 1, 1))
    expect(death.wrapper.find('[role="alert"]').text()).toBe('Overlijden ligt vóór de geboorte.')
    expect(death.dateText()).toBe('11-3-1920')
    expect(death.commands()).toEqual([])
  })

  it('stores nothing when the focus passes through a birth date in the year 967', async () => {
    const guarded = checks()
    const birth = card({ personId: 'p1', kind: 'birth', vital: vital('birth', 'BIRT', { kind: 'exact', date: { year: 967 } }), checks: guarded })
    expect(birth.dateText()).toBe('0967')
    await birth.passThroughDate()
    expect(guarded.guardVital).not.toHaveBeenCalled()
    expect(birth.commands()).toEqual([])
  })

  it('stores an accepted date, with a burial type chosen before the fact existed', async () => {
    const burial = card({ personId: 'p1', kind: 'burial', vital: null, checks: checks() })
    await burial.wrapper.find('select').setValue('CREM')
    expect(burial.commands()).toEqual([])
    await burial.commitDate('ca. 1850')
    expect(burial.commands()).toEqual([{ personId: 'p1', kind: 'burial', date: { kind: 'about', date: { year: 1850 } }, type: 'CREM' }])
  })

  it('changes the type of an existing fact at once, and offers no type for birth and death', async () => {
    const burial = card({ personId: 'p1', kind: 'burial', vital: vital('burial', 'BURI', exact(1900, 1, 1)), checks: checks() })
    await burial.wrapper.find('select[aria-label="Soort"]').setValue('CREM')
    expect(burial.commands()).toEqual([{ personId: 'p1', kind: 'burial', type: 'CREM' }])
    const birth = card({ personId: 'p1', kind: 'birth', vital: null, checks: checks() })
    expect(birth.wrapper.find('select[aria-label="Soort"]').exists()).toBe(false)
  })

  it('stores the date for the person it was typed for when the card moved on meanwhile', async () => {
    let answer: (messages: string[]) => void = () => {}
    const slow: Checks = { ...checks(), guardVital: () => new Promise((resolve) => (answer = resolve)) }
    const birth = card({ personId: 'p1', kind: 'birth', vital: null, checks: slow })
    await birth.commitDate('12-3-1850')
    await birth.wrapper.setProps({ personId: 'p2' })
    answer([])
    await flushPromises()
    expect(birth.commands()).toEqual([{ personId: 'p1', kind: 'birth', date: exact(1850, 3, 12) }])
  })

  it('marks the card by its most severe finding and lists the findings as its tooltip', () => {
    const { wrapper } = card({ personId: 'p1', kind: 'birth', vital: null, checks: checks([], [{ level: 'warning' }, { level: 'error' }]) })
    expect(wrapper.find('article').classes()).toContain('border-err')
    expect(wrapper.find('article').attributes('title')).toBe('melding\nmelding')
  })
})
