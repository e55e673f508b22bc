import { describe, expect, it } from 'vitest'
import {
  emptyTexts,
  entries,
  forms,
  keyCountDifferences,
  keyDifferences,
  placeholderDifferences,
  placeholderPattern,
  placeholders,
  pluralDifferences,
  type LanguageMessages,
} from './catalogueCheck'
import { i18n } from './index'
import { supportedLanguages, type SupportedLanguage } from './languages'
import { catalogues, commonMessages, messages } from './messages'
import type { MessageTree } from './namespace'

const byLanguage = Object.fromEntries(supportedLanguages.map((language) => [language, entries(messages[language])]))
const referenceEntries = byLanguage[supportedLanguages[0]]

// Each file holds the namespaces of one part of the interface with their number of texts.
const keyCountTables = import.meta.glob<Readonly<Record<string, number>>>('./keyCounts/*.ts', {
  eager: true,
  import: 'default',
})

describe('the three languages say the same things', () => {
  it('every language has the same keys as nl, in the same order', () => {
    expect(keyDifferences(messages)).toEqual([])
  })

  it('every key has the same placeholders in every language', () => {
    expect(placeholderDifferences(messages)).toEqual([])
  })

  it('every key has the same number of plural forms in every language', () => {
    expect(pluralDifferences(messages)).toEqual([])
  })

  it.each(Object.entries(keyCountTables))('%s: every namespace has its number of texts in every language', (_, counts) => {
    expect(keyCountDifferences(messages, counts)).toEqual([])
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

  it.each(supportedLanguages)('of the shared block and of the catalogue of %s never share a namespace', (language) => {
    const shared = Object.keys(commonMessages[language])
    expect(Object.keys(catalogues[language]).filter((name) => shared.includes(name))).toEqual([])
  })
})

describe('the checks themselves', () => {
  type Tree = { [key: string]: string | Tree }
  type Copy = Record<SupportedLanguage, Tree>

  // A copy of the catalogue with one fault put in, to prove each check would catch it.
  function spoilt(change: (copy: Copy) => void): LanguageMessages {
    const copy = structuredClone(messages) as unknown as Copy
    change(copy)
    return copy
  }
  const at = (copy: Copy, language: SupportedLanguage, path: string) =>
    path.split('.').reduce((tree, level) => tree[level] as Tree, copy[language])
  const allCounts: Record<string, number> = Object.assign({}, ...Object.values(keyCountTables))
  const dropStep = (copy: Copy) => delete at(copy, 'en', 'gedcom.steps').run

  it('a key renamed in fy is found by the key check', () => {
    const renamed = spoilt((copy) => {
      const group = at(copy, 'fy', 'gedcom.copy')
      group.titel = group.title
      delete group.title
    })
    expect(keyDifferences(renamed)).toEqual([
      { language: 'fy', missing: ['gedcom.copy.title'], extra: ['gedcom.copy.titel'], firstOutOfOrder: null },
    ])
  })

  it('a key dropped in en is found by the key check', () => {
    expect(keyDifferences(spoilt(dropStep))).toEqual([
      { language: 'en', missing: ['gedcom.steps.run'], extra: [], firstOutOfOrder: null },
    ])
  })

  it('a key moved to the end of its group in fy is found by the key check', () => {
    const moved = spoilt((copy) => {
      const group = at(copy, 'fy', 'gedcom.steps')
      const { file } = group
      delete group.file
      group.file = file
    })
    expect(keyDifferences(moved)).toEqual([
      { language: 'fy', missing: [], extra: [], firstOutOfOrder: 'gedcom.steps.file' },
    ])
  })

  it('a key dropped in one language is found by the count check too', () => {
    expect(keyCountDifferences(spoilt(dropStep), allCounts)).toEqual([
      { language: 'en', namespace: 'gedcom', expected: 110, actual: 109 },
    ])
  })

  it('a key added in every language is found by the count check', () => {
    const added = spoilt((copy) => supportedLanguages.forEach((language) => (at(copy, language, 'gedcom').extra = 'x')))
    expect(keyCountDifferences(added, allCounts).map(({ language, namespace }) => `${language} ${namespace}`)).toEqual([
      'nl gedcom',
      'en gedcom',
      'fy gedcom',
    ])
  })

  it.each([
    ['renamed in en', 'en', 'Copied {n} persons into {boom}.'],
    ['dropped in fy', 'fy', '{n} persoanen kopiearre.'],
  ] as const)('a placeholder %s is found', (_, language, text) => {
    const faults = placeholderDifferences(spoilt((copy) => (at(copy, language, 'gedcom.copy').done = text)))
    expect(faults.map(({ key }) => key)).toEqual(['gedcom.copy.done'])
  })

  it('a plural form added in fy is found', () => {
    const faults = pluralDifferences(spoilt((copy) => (at(copy, 'fy', 'gedcom').warnings = '{n} warskôging | {n} warskôgingen')))
    expect(faults.map(({ key }) => key)).toEqual(['gedcom.warnings'])
  })

  it.each([
    ['an empty text', ''],
    ['an empty plural form', '{n} warskôging | '],
  ])('%s is found', (_, text) => {
    expect(emptyTexts(spoilt((copy) => (at(copy, 'fy', 'gedcom').warnings = text)))).toEqual([{ language: 'fy', key: 'gedcom.warnings' }])
  })
})
