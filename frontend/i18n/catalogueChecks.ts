import { supportedLanguages, type SupportedLanguage } from './languages'
import type { MessageTree } from './namespace'

// The checks that keep the three catalogues saying the same things. They take
// the messages as an argument, so a test can also prove them on a spoilt copy.

/** The messages of every language, namespace by namespace. */
export type Catalogue = Readonly<Record<SupportedLanguage, Readonly<Record<string, MessageTree>>>>

export interface Entry {
  key: string
  text: string
}

/** Texts that must stand in the catalogue word for word, by key and language. */
export interface QuotedTexts {
  /** The whole text. */
  texts: Readonly<Record<string, Partial<Record<SupportedLanguage, string>>>>
  /** Only how the text begins; the rest is the catalogue's own. */
  beginnings: Readonly<Record<string, Partial<Record<SupportedLanguage, string>>>>
}

export const pluralSeparator = ' | '
export const placeholderPattern = /\{(\w+)\}/g

export const forms = (text: string) => text.split(pluralSeparator)
export const placeholders = (text: string) =>
  [...new Set([...text.matchAll(placeholderPattern)].map((m) => m[1]))].sort()

export function entries(tree: MessageTree, prefix = ''): Entry[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === 'string' ? [{ key: prefix + name, text: value }] : entries(value, `${prefix}${name}.`),
  )
}

const [reference, ...others] = supportedLanguages
export { reference as referenceLanguage, others as otherLanguages }

function textsOf(messages: Catalogue, language: SupportedLanguage): Map<string, string> {
  return new Map(entries(messages[language]).map(({ key, text }) => [key, text]))
}

const keysOf = (messages: Catalogue, language: SupportedLanguage) => entries(messages[language]).map(({ key }) => key)

function missingAndExtra(expected: readonly string[], found: readonly string[]) {
  const expectedSet = new Set(expected)
  const foundSet = new Set(found)
  return { missing: expected.filter((key) => !foundSet.has(key)), extra: found.filter((key) => !expectedSet.has(key)) }
}

/** Per other language, the keys it lacks or adds against the reference language, and the first one out of order. */
export function keyDifferences(messages: Catalogue) {
  const ours = keysOf(messages, reference)
  return others.flatMap((language) => {
    const theirs = keysOf(messages, language)
    if (theirs.length === ours.length && theirs.every((key, i) => key === ours[i])) return []
    const { missing, extra } = missingAndExtra(ours, theirs)
    const theirSet = new Set(theirs)
    const shared = theirs.filter((key) => !extra.includes(key))
    const outOfOrder = ours.filter((key) => theirSet.has(key)).find((key, i) => key !== shared[i])
    return [{ language, missing, extra, firstOutOfOrder: outOfOrder ?? null }]
  })
}

/** Every key of the reference language, sorted: the list that scripts/write-key-list.mjs writes. */
export function catalogueKeys(messages: Catalogue): string[] {
  return keysOf(messages, reference).sort()
}

/**
 * Per language, the keys the list holds and the language lacks, and the other way round.
 * Unlike the comparison between languages, this sees a key added or dropped in all at once.
 */
export function keyListDifferences(messages: Catalogue, list: readonly string[]) {
  return supportedLanguages.flatMap((language) => {
    const { missing, extra } = missingAndExtra(list, keysOf(messages, language))
    return missing.length === 0 && extra.length === 0 ? [] : [{ language, missing, extra }]
  })
}

/** For each key of the reference language, what `describe` gives in every other language where it differs. */
function differencesFrom(messages: Catalogue, describe: (text: string) => unknown) {
  const referenceEntries = entries(messages[reference])
  return others.flatMap((language) => {
    const texts = textsOf(messages, language)
    return referenceEntries
      .filter(({ key, text }) => texts.has(key) && JSON.stringify(describe(text)) !== JSON.stringify(describe(texts.get(key)!)))
      .map(({ key, text }) => ({ language, key, [reference]: describe(text), [language]: describe(texts.get(key)!) }))
  })
}

/** Keys whose placeholders differ between the reference language and another. */
export const placeholderDifferences = (messages: Catalogue) => differencesFrom(messages, placeholders)

/** Keys whose number of plural forms differs between the reference language and another. */
export const pluralFormDifferences = (messages: Catalogue) => differencesFrom(messages, (text) => forms(text).length)

/** Texts, or plural forms of them, that hold nothing but blanks. */
export function emptyTexts(messages: Catalogue) {
  return supportedLanguages.flatMap((language) =>
    entries(messages[language])
      .filter(({ text }) => forms(text).some((form) => form.trim() === ''))
      .map(({ key }) => ({ language, key })),
  )
}

const namespaceOf = (key: string) => key.slice(0, key.indexOf('.'))

/**
 * Namespaces whose quoted texts wait: no language holds any key they are
 * quoted for, as while a namespace is still to be written. Once one of those
 * keys exists, every quote of the namespace is checked.
 */
export function waitingNamespaces(messages: Catalogue, quoted: QuotedTexts): string[] {
  const quotedKeys = [...Object.keys(quoted.texts), ...Object.keys(quoted.beginnings)]
  const held = supportedLanguages.map((language) => textsOf(messages, language))
  const present = new Set(quotedKeys.filter((key) => held.some((texts) => texts.has(key))).map(namespaceOf))
  return [...new Set(quotedKeys.map(namespaceOf))].filter((namespace) => !present.has(namespace)).sort()
}

/** Quoted texts the catalogue does not hold word for word. */
const isPluralOf = (catalogue: string, quote: string) => {
  const [singular, plural, ...more] = forms(catalogue)
  if (more.length > 0 || plural === undefined) return false
  if (plural === quote && singular !== quote) return true
  // "{n} waarschuwing(en)" written out as "{n} waarschuwing | {n} waarschuwingen".
  const ending = /\(([^()|]+)\)/
  return ending.test(quote) && singular === quote.replace(ending, '') && plural === quote.replace(ending, '$1')
}

export function quotedTextDifferences(messages: Catalogue, quoted: QuotedTexts) {
  const waiting = new Set(waitingNamespaces(messages, quoted))
  const texts = Object.fromEntries(supportedLanguages.map((language) => [language, textsOf(messages, language)]))
  const compare = (
    table: QuotedTexts['texts'],
    matches: (catalogue: string, quote: string) => boolean,
    kind: 'text' | 'beginning',
  ) =>
    Object.entries(table)
      .filter(([key]) => !waiting.has(namespaceOf(key)))
      .flatMap(([key, byLanguage]) =>
        Object.entries(byLanguage).map(([language, quote]) => ({
          key,
          language,
          kind,
          quote: quote!,
          catalogue: texts[language as SupportedLanguage].get(key),
        })),
      )
      .filter(({ catalogue, quote }) => catalogue === undefined || !matches(catalogue, quote))
  return [
    // A count's text quoted in its plural form, or with its plural ending in brackets, may
    // stand as its singular and plural forms.
    ...compare(quoted.texts, (catalogue, quote) => catalogue === quote || isPluralOf(catalogue, quote), 'text'),
    ...compare(quoted.beginnings, (catalogue, quote) => catalogue.startsWith(quote), 'beginning'),
  ]
}
