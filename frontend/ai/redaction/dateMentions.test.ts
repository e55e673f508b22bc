import { describe, expect, it } from 'vitest'
import { dateMentions } from './dateMentions'

const storedIn = (text: string) => dateMentions(text).map((mention) => [text.slice(mention.start, mention.end), mention.stored])

describe('dateMentions', () => {
  it.each([
    ['1990-05-17', '1990-05-17'],
    ['17-5-1990', '1990-05-17'],
    ['07-05-1990', '1990-05-07'],
    ['17/05/1990', '1990-05-17'],
    ['17.5.1990', '1990-05-17'],
    ['17 mei 1990', '1990-05-17'],
    ['17 MAY 1990', '1990-05-17'],
    ['3 sept. 1990', '1990-09-03'],
    ['17  maart\n1990', '1990-03-17'],
    ['May 17, 1990', '1990-05-17'],
    ['okt 1 1990', '1990-10-01'],
  ])('reads %j as %s', (written, stored) => {
    expect(storedIn(`Geboren ${written}, thuis.`)).toEqual([[written, stored]])
  })

  it.each([
    ['a month and year only', 'mei 1990'],
    ['a year only', 'in 1990'],
    ['mixed separators', '17-5/1990'],
    ['a month out of range', '17-13-1990'],
    ['a day out of range', '32 mei 1990'],
    ['a date inside a longer number', '117-5-19901'],
    ['a date glued to a word', 'x17 mei 1990'],
    ['a month word inside a word', '17 meiboom 1990'],
  ])('finds nothing in %s', (_case, text) => {
    expect(dateMentions(text)).toEqual([])
  })

  it('finds every date, left to right', () => {
    expect(storedIn('Van 1-2-1900 tot 3 april 1950.')).toEqual([
      ['1-2-1900', '1900-02-01'],
      ['3 april 1950', '1950-04-03'],
    ])
  })
})
