// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import NumberStepper from './NumberStepper.vue'
import { settleValue, stepDecimals } from './stepValue'

describe('settling a value', () => {
  it.each([
    [1.6, 0.7, 1.6, 0.05, 1.6],
    [2.5, 0.7, 1.6, 0.05, 1.6],
    [0.73, 0.7, 1.6, 0.05, 0.73],
    [0.7 + 0.05, 0.7, 1.6, 0.05, 0.75],
    [11, 12, 22, 1, 12],
    [16.4, 12, 22, 1, 16],
    [Number.NaN, 12, 22, 1, null],
    [Number.POSITIVE_INFINITY, 12, 22, 1, null],
  ])('%d within [%d, %d] by %d gives %s', (value, min, max, step, settled) => {
    expect(settleValue(value, min, max, step)).toBe(settled)
  })

  it('counts the decimals of the step as written', () => {
    expect([1, 0.05, 0.1, 0.125].map(stepDecimals)).toEqual([0, 2, 1, 3])
  })
})

describe('the stepper', () => {
  const zoom = (modelValue: number) =>
    mount(NumberStepper, {
      props: { modelValue, min: 0.7, max: 1.6, step: 0.05, scale: 100, unit: '%', label: 'Zoom', tip: 'tip', slider: false },
      global: { plugins: [i18n] },
    })

  it.each([
    ['250', 1.6],
    ['73', 0.73],
    ['abc', undefined],
  ])('takes a typed %s as %s', async (typed, value) => {
    const wrapper = zoom(1)
    const field = wrapper.get('input[data-boxed]')
    ;(field.element as HTMLInputElement).value = typed
    await field.trigger('change')
    expect(wrapper.emitted('update:modelValue')).toEqual(value === undefined ? undefined : [[value]])
    expect((field.element as HTMLInputElement).value).toBe('100')
  })

  it('cannot step below the least value', () => {
    const buttons = zoom(0.7).findAll('button')
    expect(buttons.map((button) => button.attributes('disabled') !== undefined)).toEqual([true, false])
  })
})
