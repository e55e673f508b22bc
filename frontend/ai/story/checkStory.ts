// The check of a story answer against its register: every sentence must cite known
// entries, and the numbers and names it uses must stand in what it cites.
import { AiError } from '../core/AiError'
import type { StoryRegister } from './storyRegister'

export type SentenceIssue =
  | { kind: 'unknownRef'; ref: string }
  | { kind: 'noRefs' }
  | { kind: 'number'; value: string }
  | { kind: 'name'; value: string }

export interface CheckedSentence {
  text: string
  refs: string[]
  paragraph: boolean
  historical: boolean
  issues: SentenceIssue[]
}

export interface CheckedStory {
  sentences: CheckedSentence[]
  unknown: CheckedSentence[]
  /** Sentences of both lists with issues. */
  flagged: number
}

const maxSentences = 60

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)

/** Every text and number under a value, one blank between them. */
function flatText(value: unknown): string {
  if (typeof value === 'string') return value
  if (typeof value === 'number') return String(value)
  if (Array.isArray(value)) return value.map(flatText).join(' ')
  if (isObject(value)) return Object.values(value).map(flatText).join(' ')
  return ''
}

/** The text of each entry for checking: its values without its reference. */
export function entryTexts(register: StoryRegister): Map<string, string> {
  const texts = new Map<string, string>()
  for (const entry of [...register.facts, ...register.history]) {
    const { ref, ...values } = entry
    texts.set(ref, flatText(values))
  }
  return texts
}

const wordPattern = /[\p{L}\p{M}'’-]+/gu
const digitRuns = (text: string): string[] => text.match(/\d+/g) ?? []
const partsOf = (word: string): string[] => word.split(/['’-]/).filter((part) => part !== '')

/** Lower-case words of a text, with the parts of hyphenated and apostrophe words. */
function wordSet(text: string): Set<string> {
  const words = new Set<string>()
  for (const word of text.match(wordPattern) ?? []) {
    const lower = word.toLowerCase()
    words.add(lower)
    for (const part of partsOf(lower)) words.add(part)
  }
  return words
}

function isName(word: string): boolean {
  const letters = word.match(/\p{L}/gu) ?? []
  return letters.length >= 2 && /^\p{Lu}/u.test(word)
}

const normalRef = (ref: string): string => ref.replace(/[[\]\s]/g, '').toUpperCase()

interface CheckContext {
  texts: Map<string, string>
  wholeText: string
  subjectName: string
}

function checkSentence(raw: Record<string, unknown>, isStory: boolean, context: CheckContext): CheckedSentence | null {
  const text = typeof raw.text === 'string' ? raw.text.trim().replace(/\s+/g, ' ') : ''
  if (text === '') return null
  const issues: SentenceIssue[] = []
  const refs: string[] = []
  for (const given of Array.isArray(raw.refs) ? raw.refs : []) {
    if (typeof given !== 'string') continue
    const ref = normalRef(given)
    if (context.texts.has(ref)) {
      if (!refs.includes(ref)) refs.push(ref)
    } else issues.push({ kind: 'unknownRef', ref })
  }
  if (isStory && refs.length === 0) issues.push({ kind: 'noRefs' })
  const historical = refs.some((ref) => ref.startsWith('H'))
  const cited = refs.length ? refs.map((ref) => context.texts.get(ref)).join(' ') : isStory ? '' : context.wholeText

  const numbers = new Set(digitRuns(cited))
  const flaggedNumbers = new Set<string>()
  for (const run of digitRuns(text)) {
    if (numbers.has(run) || flaggedNumbers.has(run)) continue
    flaggedNumbers.add(run)
    issues.push({ kind: 'number', value: run })
  }
  if (!historical) {
    const known = wordSet(`${cited} ${context.subjectName}`)
    const flaggedNames = new Set<string>()
    const words = text.match(wordPattern) ?? []
    for (const word of words.slice(1)) {
      if (!isName(word) || flaggedNames.has(word)) continue
      const lower = word.toLowerCase()
      const parts = partsOf(lower)
      if (known.has(lower) || (parts.length > 0 && parts.every((part) => known.has(part)))) continue
      flaggedNames.add(word)
      issues.push({ kind: 'name', value: word })
    }
  }
  return { text, refs, paragraph: raw.paragraph === true, historical, issues }
}

function checkList(list: unknown, isStory: boolean, context: CheckContext): CheckedSentence[] {
  if (!Array.isArray(list)) return []
  return list
    .slice(0, maxSentences)
    .filter(isObject)
    .map((raw) => checkSentence(raw, isStory, context))
    .filter((sentence): sentence is CheckedSentence => sentence !== null)
}

const notKnown = { nl: 'Niet bekend: ', en: 'Not known: ' } as const

/** Throws `bad_response` when nothing of the answer can stand; unsupported sentences stay, with their issues. */
export function checkStoryAnswer(answer: unknown, register: StoryRegister): CheckedStory {
  if (!isObject(answer) || !Array.isArray(answer.sentences)) throw new AiError('bad_response', 'story answer has no sentences')
  const texts = entryTexts(register)
  const wholeText = [...texts.values(), ...register.unknown].join(' ')
  const context: CheckContext = { texts, wholeText, subjectName: register.subject.name }
  const sentences = checkList(answer.sentences, true, context)
  if (sentences.length === 0) throw new AiError('bad_response', 'story has no sentences')
  if (sentences.every((sentence) => sentence.issues.length > 0)) throw new AiError('bad_response', 'no sentence of the story is supported by the register')
  let unknown = checkList(answer.unknown, false, context)
  if (unknown.length === 0 && register.unknown.length > 0) {
    unknown = [{ text: `${notKnown[register.language]}${register.unknown.join(', ')}.`, refs: [], paragraph: false, historical: false, issues: [] }]
  }
  const flagged = [...sentences, ...unknown].filter((sentence) => sentence.issues.length > 0).length
  return { sentences, unknown, flagged }
}
