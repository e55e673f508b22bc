import { describe, expect, it } from 'vitest'
import { historyFrom, normalizeQuestion, type AssistantMessage } from './assistantRequest'

const user = (text: string): AssistantMessage => ({ role: 'user', text })
const reply = (text: string): AssistantMessage => ({ role: 'assistant', text })
const failed = (text: string): AssistantMessage => ({ role: 'error', text })

describe('the history sent with a question', () => {
  it.each([
    ['nothing yet', [], []],
    ['a question still open', [user('q')], []],
    ['an error answers nothing', [user('q1'), failed('down'), user('q2'), reply('a2')], [{ question: 'q2', answer: 'a2' }]],
    [
      'only the last three pairs',
      [user('1'), reply('a'), user('2'), reply('b'), user('3'), reply('c'), user('4'), reply('d')],
      [{ question: '2', answer: 'b' }, { question: '3', answer: 'c' }, { question: '4', answer: 'd' }],
    ],
  ])('%s', (_, messages, pairs) => {
    expect(historyFrom(messages)).toEqual(pairs)
  })

  it('cuts questions at 500 and answers at 600 characters', () => {
    const [pair] = historyFrom([user('q'.repeat(501)), reply('a'.repeat(601))])
    expect([pair.question.length, pair.answer.length]).toEqual([500, 600])
    const [whole] = historyFrom([user('q'.repeat(500)), reply('a'.repeat(600))])
    expect([whole.question.length, whole.answer.length]).toEqual([500, 600])
  })
})

it('a question is trimmed with its runs of white space made one blank', () => {
  expect(normalizeQuestion(' \tWhere\n\n is  the map? ')).toBe('Where is the map?')
})
