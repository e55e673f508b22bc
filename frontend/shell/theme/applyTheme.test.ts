// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest'
import { applyTheme } from './applyTheme'
import { defaultTheme, type Theme } from './tokens'

let root: HTMLElement

beforeEach(() => {
  root = document.createElement('div')
})

describe('applyTheme', () => {
  it.each([
    ['system', true, 'dark'],
    ['system', false, 'light'],
    ['light', true, 'light'],
    ['dark', false, 'dark'],
  ] as const)('mode %s with a dark system %s gives %s', (mode, systemDark, variant) => {
    expect(applyTheme(defaultTheme, mode, systemDark, root)).toBe(variant)
    expect(root.getAttribute('data-theme')).toBe(variant)
  })

  it('puts only the variant in force inline, and takes an override away when the theme drops it', () => {
    const theme: Theme = { name: 't', light: { acc: '#112233' }, dark: { acc: '#445566' } }
    applyTheme(theme, 'light', false, root)
    expect(root.style.getPropertyValue('--acc')).toBe('#112233')
    applyTheme(theme, 'dark', false, root)
    expect(root.style.getPropertyValue('--acc')).toBe('#445566')
    applyTheme(defaultTheme, 'dark', false, root)
    expect(root.style.getPropertyValue('--acc')).toBe('')
  })

  it.each([
    ['#A1B2C3', '#A1B2C3'],
    ['#abc', ''],
    ['#a1b2c3ff', ''],
    ['red', ''],
    [123456, ''],
  ])('an override of %s sets %j', (value, expected) => {
    const theme = { name: 't', light: { acc: value }, dark: {} } as unknown as Theme
    applyTheme(theme, 'light', false, root)
    expect(root.style.getPropertyValue('--acc')).toBe(expected)
  })

  it('never sets a token that is not changeable', () => {
    const theme = { name: 't', light: { ink3: '#000000', line: '#000000' }, dark: {} } as unknown as Theme
    applyTheme(theme, 'light', false, root)
    expect(root.style.getPropertyValue('--ink3')).toBe('')
    expect(root.style.getPropertyValue('--line')).toBe('')
  })
})
