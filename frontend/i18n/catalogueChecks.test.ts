import { describe, expect, it } from 'vitest'
import {
  emptyTexts,
  keyDifferences,
  keyListDifferences,
  placeholderDifferences,
  pluralFormDifferences,
  quotedTextDifferences,
  waitingNamespaces,
  type Catalogue,
  type QuotedTexts,
} from './catalogueChecks'
import keyList from './keyList.json'
import { supportedLanguages, type SupportedLanguage } from './languages'
import { messages } from './messages'
import type { MessageTree } from './namespace'
import quotedTexts from './quotedTexts.json'

// Each check is proved on a copy of the real catalogue with one fault put in.

const quoted = quotedTexts as QuotedTexts

type Group = Record<string, string | MessageTree>

/** A copy of the catalogue in which `change` has rewritten the group holding `key` in `languages`. */
function alteredCopy(
  languages: readonly SupportedLanguage[],
  key: string,
  change: (group: Group, leaf: string) => void,
): Catalogue {
  const copy = structuredClone(messages) as Record<SupportedLanguage, Record<string, MessageTree>>
  const levels = key.split('.')
  for (const language of languages) {
    const group = levels.slice(0, -1).reduce<Group>((tree, level) => tree[level] as Group, copy[language] as Group)
    change(group, levels.at(-1)!)
  }
  return copy
}

const setText = (text: string) => (group: Group, leaf: string) => {
  group[leaf] = text
}

/** Renames a key where it stands, keeping the order of the group. */
const renameKey = (to: string) => (group: Group, leaf: string) => {
  const entries = Object.entries(group).map(([name, value]) => [name === leaf ? to : name, value] as const)
  for (const name of Object.keys(group)) delete group[name]
  Object.assign(group, Object.fromEntries(entries))
}

/** Renames a key and puts it at the end of its group. */
const renameKeyToEnd = (to: string) => (group: Group, leaf: string) => {
  group[to] = group[leaf]
  delete group[leaf]
}

const moveKeyToEnd = (group: Group, leaf: string) => {
  const value = group[leaf]
  delete group[leaf]
  group[leaf] = value
}

const dropKey = (group: Group, leaf: string) => {
  delete group[leaf]
}

const textOf = (language: SupportedLanguage, key: string) =>
  key.split('.').reduce<MessageTree | string>((tree, level) => (tree as MessageTree)[level], messages[language]) as string

// A quoted key of a namespace that is written, for each language the quotes cover.
const waiting = new Set(waitingNamespaces(messages, quoted))
const quotedKey = (language: SupportedLanguage) =>
  Object.keys(quoted.texts).find((key) => quoted.texts[key][language] && !waiting.has(key.split('.')[0]))!

/** The catalogue with status.ready and status.open swapped in English. */
function swappedInEnglish(): Catalogue {
  const copy = structuredClone(messages) as Record<SupportedLanguage, Record<string, MessageTree>>
  const { ready, open, ...rest } = copy.en.status as Group
  copy.en.status = { open, ready, ...rest }
  return copy
}

const keyFault = (
  language: SupportedLanguage,
  missing: string[],
  extra: string[],
  firstOutOfOrder: string | null = null,
) => [{ language, missing, extra, firstOutOfOrder }]

describe('the catalogue checks find a change made in one language', () => {
  it.each([
    ['renamed where it stands', () => alteredCopy(['fy'], 'status.ready', renameKey('readyNow')),
      keyFault('fy', ['status.ready'], ['status.readyNow'])],
    ['renamed and put last', () => alteredCopy(['fy'], 'gedcom.copy.title', renameKeyToEnd('titel')),
      keyFault('fy', ['gedcom.copy.title'], ['gedcom.copy.titel'])],
    ['dropped from the tooltips', () => alteredCopy(['en'], 'tips.palette.chip', dropKey),
      keyFault('en', ['tips.palette.chip'], [])],
    ['dropped from the GEDCOM steps', () => alteredCopy(['en'], 'gedcom.steps.run', dropKey),
      keyFault('en', ['gedcom.steps.run'], [])],
    ['added', () => alteredCopy(['fy'], 'tips.palette.extra', setText('Ekstra')),
      keyFault('fy', [], ['tips.palette.extra'])],
    ['moved to the end of its group', () => alteredCopy(['fy'], 'gedcom.steps.file', moveKeyToEnd),
      keyFault('fy', [], [], 'gedcom.steps.file')],
    ['swapped with its neighbour', swappedInEnglish,
      keyFault('en', [], [], 'status.ready')],
  ])('a key %s', (_, copy, expected) => {
    expect(keyDifferences(copy())).toEqual(expected)
  })

  it.each([
    ['renamed', 'en', 'gedcom.copy.done', 'Copied {n} persons into {boom}.'],
    ['renamed', 'en', 'status.open', 'Opened {title}'],
    ['dropped', 'fy', 'gedcom.copy.done', '{n} persoanen kopiearre.'],
    ['dropped', 'fy', 'tips.stepper.minus', 'Makket it ien stap lytser.'],
    ['added', 'nl', 'tips.palette.input', 'Typ een {what} om te zoeken.'],
  ] as const)('a placeholder %s in %s (%s)', (_, language, key, text) => {
    const copy = alteredCopy([language], key, setText(text))
    // A change in the reference language shows against both others.
    expect([...new Set(placeholderDifferences(copy).map((difference) => difference.key))]).toEqual([key])
  })

  it.each([
    ['added', 'gedcom.mediaHintGedzip', 'It argyf ferwiist nei {n} mediatriem. | It argyf ferwiist nei {n} mediatriemmen.'],
    ['dropped', 'status.issues', '{n} meldingen'],
  ])('a plural form %s in fy (%s)', (_, key, text) => {
    const copy = alteredCopy(['fy'], key, setText(text))
    expect(pluralFormDifferences(copy)).toEqual([expect.objectContaining({ key, language: 'fy' })])
  })

  it.each([
    ['an empty text', 'fy', 'gedcom.warnings', ''],
    ['an empty plural form', 'fy', 'gedcom.warnings', '{n} warskôging | '],
    ['a plural form of blanks', 'nl', 'status.issues', '{n} melding |  '],
  ] as const)('%s in %s (%s)', (_, language, key, text) => {
    expect(emptyTexts(alteredCopy([language], key, setText(text)))).toEqual([{ language, key }])
  })

  it.each(['nl', 'en'] as const)('a quoted %s text with one word changed', (language) => {
    const key = quotedKey(language)
    const copy = alteredCopy([language], key, setText(`${textOf(language, key)} extra`))
    expect(quotedTextDifferences(copy, quoted)).toEqual([expect.objectContaining({ key, language })])
  })

  it.each([
    ['its plural form changed', '{n} wijziging | {n} wijzigingen extra', 1],
    ['a third form added', '{n} geen | {n} wijziging | {n} wijzigingen', 1],
    ['a singular form put before its plural form', '{n} wijziging | {n} wijzigingen', 0],
  ] as const)('a quoted count text with %s', (_, text, differences) => {
    const copy = alteredCopy(['nl'], 'version.changes', setText(text))
    expect(quotedTextDifferences(copy, quoted)).toHaveLength(differences)
  })

  it.each([
    ['its forms written out', '{n} bron | {n} bronnen', 0],
    ['a wrong plural ending', '{n} bron | {n} bronnens', 1],
    ['the singular keeping the brackets', '{n} bron(nen) | {n} bronnen', 1],
    ['one form only', '{n} bronnen', 1],
  ] as const)('a quoted count text with a bracketed ending and %s', (_, text, differences) => {
    const copy = alteredCopy(['nl'], 'facts.sourceCount', setText(text))
    expect(quotedTextDifferences(copy, quoted)).toHaveLength(differences)
  })

  it('a quoted text whose beginning is changed', () => {
    const [key, byLanguage] = Object.entries(quoted.beginnings)[0]
    const language = Object.keys(byLanguage)[0] as SupportedLanguage
    const copy = alteredCopy([language], key, setText(`Look: ${textOf(language, key)}`))
    expect(quotedTextDifferences(copy, quoted)).toEqual([expect.objectContaining({ key, kind: 'beginning' })])
  })
})

describe('the key list finds what the key check cannot see', () => {
  const listed = (copy: Catalogue) =>
    keyListDifferences(copy, keyList).flatMap(({ language, missing, extra }) => [
      ...missing.map((key) => `${language} lacks ${key}`),
      ...extra.map((key) => `${language} adds ${key}`),
    ])

  it('a key dropped in one language', () => {
    expect(listed(alteredCopy(['en'], 'gedcom.steps.run', dropKey))).toEqual(['en lacks gedcom.steps.run'])
  })

  it('a key added in every language at once', () => {
    const copy = alteredCopy(supportedLanguages, 'gedcom.extra', setText('x'))
    expect(keyDifferences(copy)).toEqual([])
    expect(listed(copy)).toEqual(['nl adds gedcom.extra', 'en adds gedcom.extra', 'fy adds gedcom.extra'])
  })

  it('a key dropped from every language at once', () => {
    const copy = alteredCopy(supportedLanguages, 'tips.palette.chip', dropKey)
    expect(keyDifferences(copy)).toEqual([])
    expect(listed(copy)).toEqual(['nl lacks tips.palette.chip', 'en lacks tips.palette.chip', 'fy lacks tips.palette.chip'])
  })
})

describe('quotes of a namespace not yet written', () => {
  const withoutTips = alteredCopy(supportedLanguages, 'tips', dropKey)

  it('wait while no language holds the namespace', () => {
    expect(waitingNamespaces(withoutTips, quoted)).toContain('tips')
    expect(quotedTextDifferences(withoutTips, quoted).filter(({ key }) => key.startsWith('tips.'))).toEqual([])
  })

  it('are all checked once one language holds one quoted key of it', () => {
    const key = Object.keys(quoted.texts).find((name) => name.startsWith('tips.') && quoted.texts[name].en)!
    const partly = structuredClone(withoutTips) as Record<SupportedLanguage, Record<string, MessageTree>>
    const [, area, control] = key.split('.')
    partly.en.tips = { [area]: { [control]: quoted.texts[key].en! } }
    expect(waitingNamespaces(partly, quoted)).not.toContain('tips')
    const missing = quotedTextDifferences(partly, quoted).filter(({ key: name }) => name.startsWith('tips.'))
    expect(missing.length).toBeGreaterThan(100)
    expect(missing.map(({ key: name }) => name)).not.toContain(key)
  })
})
