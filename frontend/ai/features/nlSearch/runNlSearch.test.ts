import { describe, expect, it } from 'vitest'
import { AiError } from '../../core/AiError'
import { nlSearchSchema, normalizeSentence } from './nlSearchRequest'
import { readNlSearchAnswer } from './runNlSearch'

const women = { field: 'sex', op: 'eq', value: 'F' }

describe('reading the answer to a sentence', () => {
  it('keeps the checked query, the non-empty remarks and the trimmed explanation', () => {
    expect(
      readNlSearchAnswer({
        match: 'all',
        conditions: [women, { field: 'ageAtMarriage', op: 'lt', value: 20, extra: 1 }, { field: 'place', op: 'eq', value: 'Friesland' }],
        untranslated: ['rijk', '', '  ', 7],
        explanation: '  Vrouwen die jong trouwden in Friesland. ',
      }),
    ).toEqual({
      ast: { match: 'all', conditions: [women, { field: 'ageAtMarriage', op: 'lt', value: 20 }, { field: 'place', op: 'eq', value: 'Friesland' }] },
      untranslated: ['rijk'],
      explanation: 'Vrouwen die jong trouwden in Friesland.',
    })
  })

  it('accepts remarks without any condition, and a missing explanation or remark list', () => {
    expect(readNlSearchAnswer({ match: 'any', conditions: [], untranslated: ['rijke boeren'] })).toEqual({
      ast: { match: 'any', conditions: [] },
      untranslated: ['rijke boeren'],
      explanation: '',
    })
    expect(readNlSearchAnswer({ match: 'all', conditions: [women], untranslated: 'rijk', explanation: 3 }).untranslated).toEqual([])
  })

  it.each([
    ['a list', [women], 'search answer is not an object'],
    ['text', 'sex = F', 'search answer is not an object'],
    ['a between with the larger year first', { match: 'all', conditions: [{ field: 'birthYear', op: 'between', value: [1900, 1850] }] }, 'invalid query: condition 1: wrong value for birthYear'],
    ['lt on sex', { match: 'all', conditions: [{ field: 'sex', op: 'lt', value: 'F' }] }, 'invalid query: condition 1: "lt" is not allowed for sex'],
    ['an unknown match', { match: 'most', conditions: [women] }, 'invalid query: match "most"'],
    ['a line of descent', { match: 'all', conditions: [{ field: 'descendantOf', op: 'is', value: 'p1' }] }, 'invalid query: field not allowed'],
    ['a group', { match: 'all', conditions: [women, { field: 'inGroup', op: 'is', value: 'g1' }] }, 'invalid query: field not allowed'],
    ['nothing at all', { match: 'all', conditions: [], untranslated: [' '] }, 'search answer has no conditions and no remarks'],
  ])('refuses %s', (_, answer, message) => {
    expect(() => readNlSearchAnswer(answer)).toThrow(new AiError('bad_response', message))
  })
})

describe('the request', () => {
  it('trims the sentence and makes every run of white space one blank', () => {
    expect(normalizeSentence('  alle\tvrouwen \n\n uit  Sneek ')).toBe('alle vrouwen uit Sneek')
  })

  it('offers every field of the person query but those that point at groups or persons', () => {
    const items = (nlSearchSchema.properties as any).conditions.items.anyOf as { properties: { field: { const: string } } }[]
    const fields = items.map((item) => item.properties.field.const)
    expect(fields).toContain('ageAtMarriage')
    expect(fields).toHaveLength(14)
    expect(fields.some((field) => ['inGroup', 'descendantOf', 'ancestorOf'].includes(field))).toBe(false)
  })
})
