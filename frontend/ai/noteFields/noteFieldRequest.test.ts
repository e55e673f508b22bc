import { describe, expect, it } from 'vitest'
import { batchNotes, noteBatchText } from './noteFieldRequest'

const notes = (lengths: readonly number[]) => lengths.map((length) => ({ text: 'x'.repeat(length), factType: null }))
const sizes = (lengths: readonly number[]) => batchNotes(notes(lengths)).map((batch) => batch.length)

describe('cutting notes into requests', () => {
  it.each([
    ['12 notes fit one request', Array(12).fill(10), [12]],
    ['the 13th starts a new one', Array(13).fill(10), [12, 1]],
    ['6000 characters fit one request', [3000, 3000], [2]],
    ['one more starts a new one', [3000, 3001], [1, 1]],
    ['a longer note still goes alone', [7000, 10], [1, 1]],
    ['no notes, no requests', [], []],
  ])('%s', (_name, lengths, expected) => {
    expect(sizes(lengths)).toEqual(expected)
  })

  it('numbers the notes from 1 and says what each is about', () => {
    expect(JSON.parse(noteBatchText([{ text: 'a', factType: null }, { text: 'b', factType: 'BAPM' }]))).toEqual({
      notes: [
        { note: 1, about: 'person', text: 'a' },
        { note: 2, about: 'event BAPM', text: 'b' },
      ],
    })
  })
})
