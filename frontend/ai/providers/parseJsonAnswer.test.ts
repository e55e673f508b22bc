import { describe, expect, it } from 'vitest'
import { AiError } from '../core/AiError'
import { parseJsonAnswer } from './parseJsonAnswer'

describe('parseJsonAnswer', () => {
  it.each([
    ['plain JSON', '{"a":1}', { a: 1 }],
    ['JSON with white space around it', '  \n{"a":[1,2]}\n ', { a: [1, 2] }],
    ['a fenced block marked json', '```json\n{"a":1}\n```', { a: 1 }],
    ['a fenced block marked JSON in capitals', '```JSON {"a":1}```', { a: 1 }],
    ['a fenced block without a language', '```\n{"a":"b"}\n```', { a: 'b' }],
    ['an object in the middle of a sentence', 'Here you are: {"persons": [{"ref": "P1"}]} Hope this helps.', { persons: [{ ref: 'P1' }] }],
    ['an array', '[1, 2]', [1, 2]],
  ])('reads %s', (_case, text, value) => {
    expect(parseJsonAnswer(text)).toEqual(value)
  })

  it.each([
    ['plain prose', 'I could not find anything.'],
    ['braces in the wrong order', 'first } then {'],
    ['a broken object', 'answer: {"a": }'],
    ['nothing', ''],
  ])('refuses %s as an unusable answer', (_case, text) => {
    let thrown: unknown
    try {
      parseJsonAnswer(text)
    } catch (error) {
      thrown = error
    }
    expect(thrown).toBeInstanceOf(AiError)
    expect(thrown).toMatchObject({ code: 'bad_response', message: 'no structured answer in the response' })
  })
})
