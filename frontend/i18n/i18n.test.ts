import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { i18n, setInterfaceLanguage } from './index'
import { supportedLanguages, type SupportedLanguage } from './languages'
import { messages } from './messages'
import type { MessageTree } from './namespace'

const { t, te, tm } = i18n.global

const textOf = (language: SupportedLanguage, key: string) =>
  key.split('.').reduce<MessageTree | string>((tree, level) => (tree as MessageTree)[level], messages[language]) as string

// A namespace of its own, spread unevenly over the languages, to watch the chain at work.
const probe: Record<SupportedLanguage, Record<string, string>> = {
  nl: { onlyNl: 'alleen Nederlands', nlAndEn: 'Nederlands' },
  en: { onlyEn: 'English only', nlAndEn: 'English', counted: '{n} thing | {n} things', zeroOneMany: 'none | one {n} | {n} many' },
  fy: { onlyFy: 'allinne Frysk' },
}

beforeAll(() => {
  for (const language of supportedLanguages) i18n.global.mergeLocaleMessage(language, { probe: probe[language] })
})

afterAll(() => {
  for (const language of supportedLanguages) i18n.global.setLocaleMessage(language, messages[language])
})

afterEach(() => {
  setInterfaceLanguage('nl')
})

describe('the fallback chain', () => {
  it.each([
    ['fy', 'probe.onlyFy', 'allinne Frysk'],
    ['fy', 'probe.onlyNl', 'alleen Nederlands'],
    ['fy', 'probe.onlyEn', 'English only'],
    ['fy', 'probe.nlAndEn', 'Nederlands'],
    ['nl', 'probe.onlyEn', 'English only'],
    ['nl', 'probe.onlyFy', 'probe.onlyFy'],
    ['en', 'probe.onlyNl', 'probe.onlyNl'],
    ['en', 'probe.onlyFy', 'probe.onlyFy'],
    ['en', 'no.such.key', 'no.such.key'],
  ])('in %s, %s shows %j', (language, key, expected) => {
    setInterfaceLanguage(language)
    expect(t(key)).toBe(expected)
  })

  it.each([
    ['fy', 'probe.onlyEn', true],
    ['nl', 'probe.onlyEn', true],
    ['nl', 'probe.onlyFy', false],
    ['en', 'probe.onlyNl', false],
  ])('in %s, te(%s) is %s', (language, key, expected) => {
    setInterfaceLanguage(language)
    expect(te(key)).toBe(expected)
  })

  it('te with a language looks in that language only', () => {
    setInterfaceLanguage('fy')
    expect(te('probe.onlyNl', 'fy')).toBe(false)
    expect(te('probe.onlyNl', 'nl')).toBe(true)
  })

  it('tm gives a group from the first language of the chain that has it, in catalogue order', () => {
    setInterfaceLanguage('fy')
    expect(Object.keys(tm('date.kind'))).toEqual(Object.keys(messages.en.date.kind as object))
    expect(tm('probe')).toEqual(probe.fy)
    expect(tm('no.such.group')).toEqual({})
  })

  it('a missing key warns nobody', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    setInterfaceLanguage('fy')
    t('probe.onlyEn')
    t('no.such.key')
    expect(warn).not.toHaveBeenCalled()
    warn.mockRestore()
  })
})

describe('plural texts', () => {
  it.each([
    [0, '0 issues'],
    [1, '1 issue'],
    [2, '2 issues'],
  ])('status.issues with the count %i twice reads %j', (count, expected) => {
    setInterfaceLanguage('en')
    expect(t('status.issues', { n: count }, count)).toBe(expected)
  })

  it.each([
    [1, 'alert'],
    [3, 'alerts'],
    [4, 'alerts'],
  ])('person.alerts with the count %i alone reads %j', (count, expected) => {
    setInterfaceLanguage('en')
    expect(t('person.alerts', count)).toBe(expected)
  })

  it.each([
    [1, '1 change is waiting for rights'],
    [2, '2 changes are waiting for rights'],
  ])('sync.rights.waiting with the count %i twice reads %j', (count, expected) => {
    setInterfaceLanguage('en')
    expect(t('sync.rights.waiting', { n: count }, count)).toBe(expected)
  })

  it('feedback.queueSent with the count 3 alone shows the plural with the count', () => {
    setInterfaceLanguage('en')
    expect(t('feedback.queueSent', 3)).toBe('3 waiting reports sent')
  })

  it.each([
    ['the count alone, which also fills {n}', () => t('probe.counted', 3), '3 things'],
    ['named n only', () => t('probe.counted', { n: 1 }), '1 thing'],
    ['named count before named n', () => t('probe.counted', { count: 1, n: 5 }), '5 thing'],
    ['named n before the count argument', () => t('probe.counted', { n: 1 }, 7), '1 thing'],
    ['a negative count, taken as its size', () => t('probe.counted', -1), '-1 thing'],
    ['no count at all, taken as 1', () => t('probe.counted'), ' thing'],
    ['three forms, 0', () => t('probe.zeroOneMany', 0), 'none'],
    ['three forms, 1', () => t('probe.zeroOneMany', 1), 'one 1'],
    ['three forms, 7', () => t('probe.zeroOneMany', 7), '7 many'],
  ])('%s', (_, call, expected) => {
    setInterfaceLanguage('en')
    expect(call()).toBe(expected)
  })

  it.each(supportedLanguages)('pick the singular only for 1 in %s', (language) => {
    setInterfaceLanguage(language)
    const [singular, plural] = textOf(language, 'status.issues').split(' | ')
    expect([0, 1, 2].map((n) => t('status.issues', { n }, n))).toEqual([
      plural.replace('{n}', '0'),
      singular.replace('{n}', '1'),
      plural.replace('{n}', '2'),
    ])
  })
})

describe('placeholders', () => {
  it.each([
    ['filled', { message: 'disk full' }, 'Something went wrong: disk full'],
    ['missing', {}, 'Something went wrong: '],
    ['null', { message: null }, 'Something went wrong: '],
    ['a number, without grouping', { message: 12345 }, 'Something went wrong: 12345'],
    ['markup, inserted as it is', { message: '<b>x</b>' }, 'Something went wrong: <b>x</b>'],
  ])('a value %s', (_, values, expected) => {
    setInterfaceLanguage('en')
    expect(t('errors.generic', values)).toBe(expected)
  })
})

describe('setInterfaceLanguage', () => {
  it.each([
    ['en', 'en'],
    ['fy', 'fy'],
    ['de', 'nl'],
  ])('a stored %j switches the translator to %s', (code, expected) => {
    expect(setInterfaceLanguage(code)).toBe(expected)
    expect(i18n.global.locale.value).toBe(expected)
  })

  it('changes the texts at once', () => {
    setInterfaceLanguage('en')
    expect(t('common.close')).toBe('Close')
    setInterfaceLanguage('fy')
    expect(t('common.close')).toBe('Slute')
  })

  it('starts in Dutch', async () => {
    vi.resetModules()
    const fresh = await import('./index')
    expect(fresh.i18n.global.locale.value).toBe('nl')
  })
})
