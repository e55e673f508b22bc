import { afterEach, describe, expect, it } from 'vitest'
import { entries } from './catalogueChecks'
import { i18n, setInterfaceLanguage } from './index'
import { supportedLanguages } from './languages'
import { messages } from './messages'
import type { MessageTree } from './namespace'

// Texts of exchange, checks, charts, reports and maps whose keys or forms are
// unusual enough to trip the translator.
const { t, te } = i18n.global

afterEach(() => {
  setInterfaceLanguage('nl')
})

describe('export.hidden, the one text with three plural forms', () => {
  it.each([
    [0, 'No living or private persons are left out'],
    [1, '1 living or private person is left out.'],
    [7, '7 living or private persons are left out.'],
  ])('with %i reads %j', (n, expected) => {
    setInterfaceLanguage('en')
    expect(t('export.hidden', { n }, n)).toBe(expected)
  })

  it.each(supportedLanguages)('picks the form for none, one and more in %s', (language) => {
    setInterfaceLanguage(language)
    const [none, one, more] = (messages[language].export as Record<string, string>).hidden.split(' | ')
    expect([0, 1, 2].map((n) => t('export.hidden', { n }, n))).toEqual([
      none,
      one.replace('{n}', '1'),
      more.replace('{n}', '2'),
    ])
  })
})

describe('keys that hold dots or hyphens of their own', () => {
  it('a finding message of a rule id with dots gets its values', () => {
    setInterfaceLanguage('en')
    expect(t('validation.msg.parent.age.mother.min', { parent: 'Anna', years: 14, limit: 15 })).toBe(
      'Mother Anna was 14 at the birth (minimum 15)',
    )
  })

  it.each(supportedLanguages)('in %s, every rule name is found by its dotted id and has a finding message', (language) => {
    const ruleIds = entries((messages[language].validation as { rules: MessageTree }).rules).map(({ key }) => key)
    expect(ruleIds).toHaveLength(25)
    expect(ruleIds.filter((id) => !te(`validation.rules.${id}`, language) || !te(`validation.msg.${id}`, language))).toEqual([])
  })

  it.each([
    ['en', 'Belgium and Luxembourg'],
    ['nl', 'België en Luxemburg'],
    ['fy', 'Belgje en Lúksemboarch'],
  ])('a map pack id with a hyphen finds its name in %s', (language, expected) => {
    setInterfaceLanguage(language)
    expect(t('mapFiles.packs.be-lu')).toBe(expected)
    expect(t('mapFiles.packs.gb-ie')).not.toBe('mapFiles.packs.gb-ie')
  })
})
