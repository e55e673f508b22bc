import { supportedLanguages, type SupportedLanguage } from './languages'
import type { MessageTree } from './namespace'

// The checks that keep the three catalogues saying the same things. They take
// the messages as an argument, so a test can also prove them on a spoilt copy.

export type LanguageMessages = Readonly<Record<SupportedLanguage, MessageTree>>

export interface Entry {
  key: string
  text: string
}

export function entries(tree: MessageTree, prefix = ''): Entry[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === 'string' ? [{ key: prefix + name, text: value }] : entries(value, `${prefix}${name}.`),
  )
}

export const pluralSeparator = ' | '
export const placeholderPattern = /\{(\w+)\}/g

export const forms = (text: string) => text.split(pluralSeparator)
export const placeholders = (text: string) =>
  [...new Set([...text.matchAll(placeholderPattern)].map((m) => m[1]))].sort()

const [reference, ...others] = supportedLanguages
export { others as otherLanguages, reference as referenceLanguage }

const byLanguage = (messages: LanguageMessages) =>
  Object.fromEntries(supportedLanguages.map((language) => [language, entries(messages[language])])) as Record<
    SupportedLanguage,
    Entry[]
  >

/** Per other language, the keys it lacks or adds against the reference language, and the first one out of order. */
export function keyDifferences(messages: LanguageMessages) {
  const all = byLanguage(messages)
  const ours = all[reference].map(({ key }) => key)
  return others.flatMap((language) => {
    const theirs = all[language].map(({ key }) => key)
    if (theirs.length === ours.length && theirs.every((key, i) => key === ours[i])) return []
    const ourSet = new Set(ours)
    const theirSet = new Set(theirs)
    const shared = theirs.filter((key) => ourSet.has(key))
    const outOfOrder = ours.filter((key) => theirSet.has(key)).find((key, i) => key !== shared[i])
    return [
      {
        language,
        missing: ours.filter((key) => !theirSet.has(key)),
        extra: theirs.filter((key) => !ourSet.has(key)),
        firstOutOfOrder: outOfOrder ?? null,
      },
    ]
  })
}

/** For each key of the reference language, what `describe` gives in every other language that differs. */
function differencesFrom(messages: LanguageMessages, describe: (text: string) => unknown) {
  const all = byLanguage(messages)
  return others.flatMap((language) => {
    const texts = new Map(all[language].map(({ key, text }) => [key, text]))
    return all[reference]
      .filter(({ key, text }) => texts.has(key) && JSON.stringify(describe(text)) !== JSON.stringify(describe(texts.get(key)!)))
      .map(({ key, text }) => ({ language, key, [reference]: describe(text), [language]: describe(texts.get(key)!) }))
  })
}

/** Keys whose placeholders differ between the reference language and another. */
export const placeholderDifferences = (messages: LanguageMessages) => differencesFrom(messages, placeholders)

/** Keys whose number of plural forms differs between the reference language and another. */
export const pluralDifferences = (messages: LanguageMessages) => differencesFrom(messages, (text) => forms(text).length)

/** Texts, in any language, that are empty or have an empty plural form. */
export function emptyTexts(messages: LanguageMessages) {
  const all = byLanguage(messages)
  return supportedLanguages.flatMap((language) =>
    all[language]
      .filter(({ text }) => forms(text).some((form) => form.trim() === ''))
      .map(({ key }) => ({ language, key })),
  )
}

/** Namespaces whose number of texts in a language is not the count given for it. */
export function keyCountDifferences(messages: LanguageMessages, counts: Readonly<Record<string, number>>) {
  return supportedLanguages.flatMap((language) =>
    Object.entries(counts)
      .map(([namespace, expected]) => {
        const tree = messages[language][namespace]
        const actual = typeof tree === 'object' ? entries(tree).length : 0
        return { language, namespace, expected, actual }
      })
      .filter(({ expected, actual }) => expected !== actual),
  )
}
