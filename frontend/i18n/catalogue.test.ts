import { describe, expect, it } from 'vitest'
import {
  emptyTexts,
  entries,
  forms,
  keyDifferences,
  keyListDifferences,
  placeholderDifferences,
  placeholderPattern,
  placeholders,
  pluralFormDifferences,
  quotedTextDifferences,
  referenceLanguage,
  type QuotedTexts,
} from './catalogueChecks'
import { i18n } from './index'
import keyList from './keyList.json'
import { supportedLanguages } from './languages'
import { catalogues, commonMessages, messages } from './messages'
import type { NamespaceTexts } from './namespace'
import quotedTexts from './quotedTexts.json'

const tipOwnerFiles = import.meta.glob<NamespaceTexts>('./catalogue/tips/*.ts', { eager: true, import: 'default' })

const byLanguage = Object.fromEntries(supportedLanguages.map((language) => [language, entries(messages[language])]))
const referenceEntries = byLanguage[referenceLanguage]

describe('the three languages say the same things', () => {
  it('every language has the same keys as nl, in the same order', () => {
    expect(keyDifferences(messages)).toEqual([])
  })

  it('every key has the same placeholders in every language', () => {
    expect(placeholderDifferences(messages)).toEqual([])
  })

  it('every key has the same number of plural forms in every language', () => {
    expect(pluralFormDifferences(messages)).toEqual([])
  })

  it('every quoted interface text stands in the catalogue word for word', () => {
    expect(quotedTextDifferences(messages, quotedTexts as QuotedTexts)).toEqual([])
  })

  it('every language holds the keys of keyList.json, no more and no fewer', () => {
    const stale = 'the catalogue\'s keys differ from frontend/i18n/keyList.json; when that is meant, run npm run i18n:keys'
    expect(keyListDifferences(messages, keyList), stale).toEqual([])
  })
})

describe.each(supportedLanguages)('the texts of %s', (language) => {
  const all = byLanguage[language]

  it('are never empty, nor is any plural form', () => {
    expect(emptyTexts(messages).filter((text) => text.language === language)).toEqual([])
  })

  it('use braces only for named placeholders, the bar only between plural forms, and no at sign', () => {
    const stray = all.filter(({ text }) =>
      forms(text).some((form) => /[{}|@]/.test(form.replace(placeholderPattern, ''))),
    )
    expect(stray).toEqual([])
  })

  it('are one line each', () => {
    expect(all.filter(({ text }) => /[\r\n]/.test(text))).toEqual([])
  })

  it('come out of the translator as written, with the values in the placeholders', () => {
    const { t } = i18n.global
    // A count of 2 picks the last form of two and the third of three.
    const rendered = all.map(({ key, text }) => {
      const values = Object.fromEntries(placeholders(text).map((name) => [name, `<${name}>`]))
      const chosen = forms(text).length === 1 ? text : forms(text)[Math.min(2, forms(text).length - 1)]
      const expected = chosen.replace(placeholderPattern, (_, name: string) => `<${name}>`)
      return { key, expected, actual: t(key, values, { plural: 2, locale: language }) }
    })
    expect(rendered.filter(({ expected, actual }) => expected !== actual)).toEqual([])
  })
})

describe('keys', () => {
  const levelName = /^([a-z][a-zA-Z0-9]*|[0-9]+|[A-Z][A-Z0-9]*|[a-z0-9]+(_[a-z0-9]+)+|[a-z0-9]+(-[a-z0-9]+)+)$/

  it('have two to six levels, each a camelCase word, digits, a capital code, a snake_case code or a hyphenated id', () => {
    const malformed = referenceEntries
      .map(({ key }) => key.split('.'))
      .filter((levels) => levels.length < 2 || levels.length > 6 || !levels.every((level) => levelName.test(level)))
    expect(malformed).toEqual([])
  })

  it('of the tips stand in one owner file each, never in two', () => {
    const groups = Object.values(tipOwnerFiles).flatMap((texts) => Object.keys(texts[referenceLanguage]))
    expect(groups.filter((group, i) => groups.indexOf(group) !== i)).toEqual([])
  })

  it.each(supportedLanguages)('of the shared block and of the catalogue of %s never share a namespace', (language) => {
    const shared = Object.keys(commonMessages[language])
    expect(Object.keys(catalogues[language]).filter((name) => shared.includes(name))).toEqual([])
  })
})
