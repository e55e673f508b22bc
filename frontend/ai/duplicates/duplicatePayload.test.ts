import { describe, expect, it } from 'vitest'
import { AiError } from '../core/AiError'
import { keptAndChoices, normalizeDuplicatePayload, sameDuplicateDecision, type DuplicateSideFacts } from './duplicatePayload'
import { checkVerdictAnswer } from './verdictRequest'

describe('normalizeDuplicatePayload', () => {
  it.each([
    ['derives notSame from "different"', { keepId: 'a', dropId: 'b', verdict: 'different' }, { keepId: 'a', dropId: 'b', verdict: 'different', action: 'notSame' }],
    ['derives merge from "same"', { keepId: 'a', dropId: 'b', verdict: 'same' }, { keepId: 'a', dropId: 'b', verdict: 'same', action: 'merge' }],
    ['derives merge from "unsure"', { keepId: 'a', dropId: 'b', verdict: 'unsure' }, { keepId: 'a', dropId: 'b', verdict: 'unsure', action: 'merge' }],
    [
      'keeps a stored action and choices',
      { keepId: 'a', dropId: 'b', verdict: 'different', action: 'merge', choices: { sex: 'drop' } },
      { keepId: 'a', dropId: 'b', verdict: 'different', action: 'merge', choices: { sex: 'drop' } },
    ],
    ['leaves choices out when absent or null', { keepId: 'a', dropId: 'b', verdict: 'same', choices: null }, { keepId: 'a', dropId: 'b', verdict: 'same', action: 'merge' }],
  ])('%s', (_case, payload, expected) => {
    expect(normalizeDuplicatePayload(payload)).toStrictEqual(expected)
  })
})

describe('sameDuplicateDecision', () => {
  const stored = normalizeDuplicatePayload({ keepId: 'a', dropId: 'b', verdict: 'same', choices: { primaryName: 'keep', vitals: {} } })
  it.each([
    ['absent choices equal explicit keeps', { ...stored, choices: { sex: 'keep' as const, vitals: { birth: 'keep' as const, death: 'keep' as const } } }, true],
    ['a swapped pair is an edit', { ...stored, keepId: 'b', dropId: 'a' }, false],
    ['a changed choice is an edit', { ...stored, choices: { vitals: { death: 'drop' as const } } }, false],
  ])('%s', (_case, other, same) => {
    expect(sameDuplicateDecision(stored, other)).toBe(same)
  })
})

describe('keptAndChoices', () => {
  const side = (id: string, more: Partial<DuplicateSideFacts> = {}): DuplicateSideFacts => ({ id, factCount: 1, sexKnown: true, hasBirth: true, hasDeath: true, ...more })

  it('keeps the pair\'s first person on equal counts, the one with more facts otherwise', () => {
    expect(keptAndChoices(side('a'), side('b')).keep.id).toBe('a')
    expect(keptAndChoices(side('a'), side('b', { factCount: 2 })).keep.id).toBe('b')
  })

  it('takes from the dropped person only what the kept one lacks', () => {
    const { choices } = keptAndChoices(side('a', { factCount: 3, sexKnown: false, hasBirth: false, hasDeath: true }), side('b', { hasDeath: true }))
    expect(choices).toEqual({ primaryName: 'keep', sex: 'drop', vitals: { birth: 'drop' } })
    expect(keptAndChoices(side('a'), side('b', { sexKnown: false })).choices).toEqual({ primaryName: 'keep', vitals: {} })
  })
})

describe('checkVerdictAnswer', () => {
  it('mends confidence, explanation and decisive facts', () => {
    expect(checkVerdictAnswer({ verdict: 'same', confidence: 7, explanation: '  Zelfde ouders. ', decisiveFacts: ['doop 1850', 3, null] })).toEqual({
      verdict: 'same',
      confidence: 1,
      explanation: 'Zelfde ouders.',
      decisiveFacts: ['doop 1850'],
    })
    expect(checkVerdictAnswer({ verdict: 'unsure', confidence: 'hoog', explanation: '' })).toMatchObject({ confidence: 0, decisiveFacts: [] })
    expect(checkVerdictAnswer({ verdict: 'different', confidence: -1, explanation: 'x' }).confidence).toBe(0)
  })

  it.each([[null], [[]], [{ verdict: 'maybe', explanation: 'x' }], [{ verdict: 'same' }], [{ verdict: 'same', explanation: 3 }]])('refuses %j', (answer) => {
    expect(() => checkVerdictAnswer(answer)).toThrow(new AiError('bad_response', 'duplicate verdict has the wrong shape'))
  })
})
