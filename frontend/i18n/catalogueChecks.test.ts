import { describe, expect, it } from 'vitest'
import {
  countDifferences,
  emptyTexts,
  keyDifferences,
  placeholderDifferences,
  pluralFormDifferences,
  quotedTextDifferences,
  waitingNamespaces,
  type Catalogue,
  type QuotedTexts,
} from './catalogueChecks'
import type { SupportedLanguage } from './languages'
import { messages } from './messages'
import type { MessageTree } from './namespace'
import { namespaceCounts } from './namespaceCounts'
import quotedTexts from './quotedTexts.json'

const quoted = quotedTexts as QuotedTexts

type Group = Record<string, string | MessageTree>

/** A copy of the catalogue in which `change` has rewritten the group holding `key` in `language`. */
function alteredCopy(
  languages: SupportedLanguage[],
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

describe('the catalogue checks find a change made in one language', () => {
  it.each([
    ['a renamed key', () => alteredCopy(['fy'], 'status.ready', renameKey('readyNow')), 'status.ready'],
    ['a dropped key', () => alteredCopy(['en'], 'tips.palette.chip', dropKey), 'tips.palette.chip'],
    ['an added key', () => alteredCopy(['fy'], 'tips.palette.extra', setText('Ekstra')), 'tips.palette.extra'],
    ['two keys in another order', swappedInEnglish, 'status.open'],
  ])('%s', (_, copy, key) => {
    expect(keyDifferences(copy()).map((difference) => difference.key)).toContain(key)
  })

  it.each([
    ['renamed', 'en', 'status.open', 'Opened {title}'],
    ['dropped', 'fy', 'tips.stepper.minus', 'Makket it ien stap lytser.'],
    ['added', 'nl', 'tips.palette.input', 'Typ een {what} om te zoeken.'],
  ] as const)('a placeholder %s', (_, language, key, text) => {
    const copy = alteredCopy([language], key, setText(text))
    // A change in the reference language shows against both others.
    expect([...new Set(placeholderDifferences(copy).map((difference) => difference.key))]).toEqual([key])
  })

  it('a plural form dropped', () => {
    const copy = alteredCopy(['fy'], 'status.issues', setText('{n} meldingen'))
    expect(pluralFormDifferences(copy)).toEqual([expect.objectContaining({ key: 'status.issues', language: 'fy' })])
  })

  it('an emptied text or plural form', () => {
    const copy = alteredCopy(['nl'], 'status.issues', setText('{n} melding |  '))
    expect(emptyTexts(copy)).toEqual([{ language: 'nl', key: 'status.issues' }])
  })

  it.each(['nl', 'en'] as const)('a quoted %s text with one word changed', (language) => {
    const key = quotedKey(language)
    const copy = alteredCopy([language], key, setText(`${textOf(language, key)} extra`))
    expect(quotedTextDifferences(copy, quoted)).toEqual([expect.objectContaining({ key, language })])
  })

  it('a quoted text whose beginning is changed', () => {
    const [key, byLanguage] = Object.entries(quoted.beginnings)[0]
    const language = Object.keys(byLanguage)[0] as SupportedLanguage
    const copy = alteredCopy([language], key, setText(`Look: ${textOf(language, key)}`))
    expect(quotedTextDifferences(copy, quoted)).toEqual([expect.objectContaining({ key, kind: 'beginning' })])
  })

  it('a key dropped from all three languages at once, through the counts', () => {
    const copy = alteredCopy(['nl', 'en', 'fy'], 'tips.palette.chip', dropKey)
    expect(keyDifferences(copy)).toEqual([])
    expect(countDifferences(copy, namespaceCounts).map(({ namespace }) => namespace)).toEqual(['tips', 'tips', 'tips'])
  })
})

describe('quotes of a namespace not yet written', () => {
  const withoutTips = alteredCopy(['nl', 'en', 'fy'], 'tips', dropKey)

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
