import { describe, expect, it } from 'vitest'
import { i18n } from './index'
import { supportedLanguages } from './languages'
import { catalogues, commonMessages, messages } from './messages'
import type { MessageTree } from './namespace'

interface Entry {
  key: string
  text: string
}

function entries(tree: MessageTree, prefix = ''): Entry[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === 'string' ? [{ key: prefix + name, text: value }] : entries(value, `${prefix}${name}.`),
  )
}

const pluralSeparator = ' | '
const placeholderPattern = /\{(\w+)\}/g

const forms = (text: string) => text.split(pluralSeparator)
const placeholders = (text: string) => [...new Set([...text.matchAll(placeholderPattern)].map((m) => m[1]))].sort()

const byLanguage = Object.fromEntries(supportedLanguages.map((language) => [language, entries(messages[language])]))
const [reference, ...others] = supportedLanguages
const referenceEntries = byLanguage[reference]

/** For each key of the reference language, what `describe` gives in every other language that differs. */
function differencesFrom(describe: (text: string) => unknown) {
  return others.flatMap((language) => {
    const texts = new Map(byLanguage[language].map(({ key, text }) => [key, text]))
    return referenceEntries
      .filter(({ key, text }) => texts.has(key) && JSON.stringify(describe(text)) !== JSON.stringify(describe(texts.get(key)!)))
      .map(({ key, text }) => ({ language, key, [reference]: describe(text), [language]: describe(texts.get(key)!) }))
  })
}

describe('the three languages say the same things', () => {
  it.each(others)('%s has the same keys as nl, in the same order', (language) => {
    expect(byLanguage[language].map(({ key }) => key)).toEqual(referenceEntries.map(({ key }) => key))
  })

  it('every key has the same placeholders in every language', () => {
    expect(differencesFrom(placeholders)).toEqual([])
  })

  it('every key has the same number of plural forms in every language', () => {
    expect(differencesFrom((text) => forms(text).length)).toEqual([])
  })
})

describe.each(supportedLanguages)('the texts of %s', (language) => {
  const all = byLanguage[language]

  it('are never empty, nor is any plural form', () => {
    expect(all.filter(({ text }) => forms(text).some((form) => form.trim() === ''))).toEqual([])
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

  it.each(supportedLanguages)('of the shared block and of the catalogue of %s never share a namespace', (language) => {
    const shared = Object.keys(commonMessages[language])
    expect(Object.keys(catalogues[language]).filter((name) => shared.includes(name))).toEqual([])
  })
})
