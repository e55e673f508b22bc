import { describe, expect, it } from 'vitest'
import { parseThemeFile, serializeTheme } from './themeFile'
import { defaultTheme, type Theme } from './tokens'

describe('parseThemeFile', () => {
  it.each([
    ['a light map only', '{"name":"Mine","light":{"acc":"#112233"}}', { name: 'Mine', light: { acc: '#112233' }, dark: {} }],
    ['blanks around the name', '{"name":"  Mine ","dark":{"bg":"#000000"}}', { name: 'Mine', light: {}, dark: { bg: '#000000' } }],
    ['a blank name', '{"name":"   ","light":{"acc":"#112233"}}', { name: 'Thema', light: { acc: '#112233' }, dark: {} }],
    ['a name that is no text', '{"name":7,"light":{"acc":"#112233"}}', { name: 'Thema', light: { acc: '#112233' }, dark: {} }],
    [
      'fixed tokens, unknown names and other colour forms',
      '{"light":{"ink3":"#111111","line":"#222222","foo":"#333333","acc":"#abc","accS":"#a1b2c3ff","bg":"white","ink":"#ABCDEF"}}',
      { name: 'Thema', light: { ink: '#ABCDEF' }, dark: {} },
    ],
    ['a member that is no map', '{"light":"dark please","dark":{"acc":"#123456"}}', { name: 'Thema', light: {}, dark: { acc: '#123456' } }],
  ])('reads %s', (_, text, expected) => {
    expect(parseThemeFile(text)).toEqual(expected)
  })

  it.each([
    ['an object without light and dark', '{"name":"x"}'],
    ['a JSON array', '[{"light":{}}]'],
    ['empty light and dark members', '{"light":null,"dark":0}'],
  ])('refuses %s as not a theme file', (_, text) => {
    expect(() => parseThemeFile(text)).toThrow('not a theme file')
  })

  it('passes the parser error on for text that is not JSON', () => {
    expect(() => parseThemeFile('{light')).toThrow(SyntaxError)
  })
})

describe('serializeTheme', () => {
  it('writes the default theme as its name and two empty maps', () => {
    expect(serializeTheme(defaultTheme)).toBe('{\n  "name": "Verdalin",\n  "light": {},\n  "dark": {}\n}')
  })

  it('writes a file that imports as the same overrides', () => {
    const theme: Theme = { name: 'Rustig', light: { acc: '#4b7a6a', bg: '#f7f6f3' }, dark: { acc: '#7fb5a1' } }
    expect(parseThemeFile(serializeTheme(theme))).toEqual(theme)
  })
})
