import { describe, expect, it } from 'vitest'
import { AiError } from '../core/AiError'
import { checkStoryAnswer, type SentenceIssue } from './checkStory'
import type { StoryRegister } from './storyRegister'

const register: StoryRegister = {
  language: 'nl',
  subject: { name: 'Jan de Vries', sex: 'M', born: 1833, died: 1901 },
  facts: [
    { ref: 'F1', what: 'Ouders', persons: [{ role: 'vader', name: 'Hendrik de Vries' }] },
    { ref: 'F2', what: 'Geboorte', date: '3 maart 1833', year: 1833, place: 'Sneek, Friesland', sources: ['BS Geboorte Sneek, akte 12'] },
    { ref: 'F3', what: 'Huwelijk', date: '1 mei 1858', year: 1858, age: 25, place: "Wûnseradiel, 's-Gravenhage" },
    { ref: 'F4', what: 'Beroep', description: 'smid' },
    { ref: 'F5', what: 'Overlijden', year: 1901 },
    { ref: 'F6', what: 'Partner', persons: [{ role: 'partner', protected: true }] },
    { ref: 'F7', what: 'Woonplaats', place: 'Bolsward' },
  ],
  history: [
    { ref: 'H1', event: 'Choleraepidemie', years: '1832–1833', verified: false },
    { ref: 'H2', event: 'Grondwet van 1848', years: '1848', verified: false },
  ],
  unknown: ['overlijdensdatum', 'plaats van overlijden'],
}

const sentence = (text: string, refs: unknown, paragraph?: boolean) => ({ text, refs, ...(paragraph === undefined ? {} : { paragraph }) })
const supported = sentence('Jan de Vries werd op 3 maart 1833 geboren in Sneek.', ['F2'])

function issuesOf(text: string, refs: unknown): SentenceIssue[] {
  return checkStoryAnswer({ sentences: [supported, sentence(text, refs)], unknown: [] }, register).sentences[1].issues
}

describe('checking a story sentence against what it cites', () => {
  it.each<[string, string, unknown, SentenceIssue[]]>([
    ['a year of an entry it does not cite', 'Hij werd in 1832 geboren.', ['F2'], [{ kind: 'number', value: '1832' }]],
    ['the same wrong number twice, once', 'In 1832 en 1832 gebeurde het.', ['F2'], [{ kind: 'number', value: '1832' }]],
    ['numbers of the cited entries', 'Op 1 mei 1858 trouwde hij, 25 jaar oud.', ['F3'], []],
    ['a place name outside the cited entries', 'Hij woonde later in Bolsward.', ['F2'], [{ kind: 'name', value: 'Bolsward' }]],
    ['that place name as the first word', 'Bolsward was zijn woonplaats.', ['F4'], []],
    ['the subject\'s own name', 'Daarna werkte Jan als smid.', ['F4'], []],
    ['a hyphenated name whose parts are all in the context', 'Het huwelijk was in Sneek-Wûnseradiel.', ['F2', 'F3'], []],
    ['a hyphenated name with a part outside it', 'Het huwelijk was in Sneek-Bolsward.', ['F2', 'F3'], [{ kind: 'name', value: 'Sneek-Bolsward' }]],
    ['a reference beyond the register and nothing else', 'Hij was smid.', ['F9'], [{ kind: 'unknownRef', ref: 'F9' }, { kind: 'noRefs' }]],
    ['a known reference beside an unknown one', 'Hij was smid.', ['F4', 'F9'], [{ kind: 'unknownRef', ref: 'F9' }]],
    ['no references at all', 'Hij was smid.', [], [{ kind: 'noRefs' }]],
    ['references that are no list', 'Hij was smid.', 'F4', [{ kind: 'noRefs' }]],
    ['names in a sentence citing history', 'In die jaren heerste de Cholera in Nederland.', ['H1'], []],
  ])('%s', (_case, text, refs, issues) => {
    expect(issuesOf(text, refs)).toEqual(issues)
  })

  it('normalises references, keeps each once and marks history', () => {
    const [, checked] = checkStoryAnswer({ sentences: [supported, sentence('  In 1848   kwam de\n grondwet. ', ['[h2]', 'H 2', 'f2'], true)], unknown: [] }, register).sentences
    expect(checked).toEqual({ text: 'In 1848 kwam de grondwet.', refs: ['H2', 'F2'], paragraph: true, historical: true, issues: [] })
  })

  it('checks an unknown sentence without references against the whole register', () => {
    const story = checkStoryAnswer(
      { sentences: [supported], unknown: [sentence('De overlijdensdatum is niet bekend, wel het jaar 1901.', []), sentence('Ook 1700 is onbekend.', [])] },
      register,
    )
    expect(story.unknown.map((item) => item.issues)).toEqual([[], [{ kind: 'number', value: '1700' }]])
    expect(story.flagged).toBe(1)
  })

  it('keeps the first 60 sentences, drops items that are no object or have no text', () => {
    const many = Array.from({ length: 70 }, (_, index) => sentence(`Zin ${index % 2 ? 1833 : 1858}.`, [index % 2 ? 'F2' : 'F3']))
    const story = checkStoryAnswer({ sentences: [7, sentence('   ', ['F2']), ...many], unknown: ['x'] }, register)
    expect(story.sentences).toHaveLength(58)
    expect(story.flagged).toBe(0)
  })

  it('makes the unknown sentence from the register when the answer gives none', () => {
    const story = checkStoryAnswer({ sentences: [supported], unknown: [] }, register)
    expect(story.unknown).toEqual([{ text: 'Niet bekend: overlijdensdatum, plaats van overlijden.', refs: [], paragraph: false, historical: false, issues: [] }])
    const english = checkStoryAnswer({ sentences: [supported] }, { ...register, language: 'en', unknown: ['date of death'] })
    expect(english.unknown[0].text).toBe('Not known: date of death.')
  })

  it.each([
    ['no sentence list', { unknown: [] }, 'story answer has no sentences'],
    ['an answer that is text', 'Jan werd geboren.', 'story answer has no sentences'],
    ['only empty sentences', { sentences: [sentence(' ', ['F2'])], unknown: [] }, 'story has no sentences'],
    ['no supported sentence', { sentences: [sentence('Hij werd in 1832 geboren.', ['F2']), sentence('Smid.', [])], unknown: [] }, 'no sentence of the story is supported by the register'],
  ])('refuses %s', (_case, answer, message) => {
    expect(() => checkStoryAnswer(answer, register)).toThrow(new AiError('bad_response', message))
  })
})
