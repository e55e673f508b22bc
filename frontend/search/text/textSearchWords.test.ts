import { describe, expect, it } from 'vitest'
import { daitchMokotoff } from './daitchMokotoff'
import { dutchStem } from './dutchStem'
import { matchExpression } from './matchExpression'
import { searchTokens } from './searchTokens'

describe('search words', () => {
  it.each([
    ['Jansen, Wouters', ['jansen', 'wouters']],
    ['  Élise  de Vries-Bakker ', ['elise', 'de', 'vries', 'bakker']],
    ['"AND OR *', ['and', 'or']],
    ['x:y (NEAR) ^', ['x', 'y', 'near']],
    ['1850 Москва', ['1850', 'москва']],
    ['*** -- ""', []],
  ])('%j splits into %j', (text, words) => {
    expect(searchTokens(text)).toEqual(words)
  })
})

describe('Dutch stems', () => {
  it.each([
    ['bakkerij', 'bakk'],
    ['jansen', 'jans'],
    ['brouwer', 'brouw'],
    ['huize', 'huiz'],
    ['smits', 'smit'],
    ['waarheid', 'waar'],
    ['molen', null],
    ['meyer', null],
    ['jans', null],
  ])('%s stems to %s', (word, stem) => {
    expect(dutchStem(word)).toBe(stem)
  })
})

describe('Daitch–Mokotoff codes', () => {
  it.each([
    ['Schwarz', '479400'],
    ['Jansen', '164600'],
    ['Janssen', '164600'],
    ['Jansz', '164000'],
    ['Peeters', '739400'],
    ['Pieters', '739400'],
    ['Müller', '689000'],
    ['Mulder', '683900'],
    ['Auerbach', '097500'],
    ['Moskowitz', '645740'],
    ['1850', '000000'],
    ['Москва', '000000'],
    // A vowel between two groups of one code lets both be written; 66 is always written.
    ['Tata', '330000'],
    ['Amnmn', '066660'],
  ])('%s codes %s', (word, code) => {
    expect(daitchMokotoff(word)).toBe(code)
  })
})

describe('match expressions', () => {
  it('quote every term, prefix terms with a star, and keep each term once', () => {
    expect(
      matchExpression([
        [
          { text: 'jansen', prefix: true },
          { text: 'jans', prefix: true },
          { text: 'jans', prefix: true },
        ],
        [
          { text: 'wouters', prefix: true },
          { text: 'wouter', prefix: true },
        ],
      ]),
    ).toBe('content : ("jansen"* OR "jans"*) AND content : ("wouters"* OR "wouter"*)')
  })

  it('double a quote inside a term, so it stays one string', () => {
    expect(matchExpression([[{ text: 'a"b', prefix: false }]])).toBe('content : ("a""b")')
  })
})
