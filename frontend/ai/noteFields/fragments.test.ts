import { describe, expect, it } from 'vitest'
import { findFragment, fragmentHash } from './fragments'

describe('fragment hash', () => {
  it('hashes "abc" to the published value', () => {
    expect(fragmentHash('abc')).toBe('1a47e90b836bcc4f')
  })

  it('ignores case, runs of white space, the edges and the Unicode form', () => {
    const hash = fragmentHash('Gedoopt te  Sneek')
    expect(fragmentHash(' gedoopt\nte Sneek ')).toBe(hash)
    expect(fragmentHash('Gedoopt te Sneek.')).not.toBe(hash)
    expect(fragmentHash('Cafe\u0301')).toBe(fragmentHash('Café'))
  })
})

describe('finding a fragment', () => {
  const note = 'Hij was landbouwer.\nGedoopt  te\nSneek in 1850; landbouwer te Oosterend.'
  it.each([
    ['an exact substring, first occurrence', 'landbouwer', { text: 'landbouwer', start: 8, end: 18 }],
    ['its words across other white space', 'Gedoopt te Sneek', { text: 'Gedoopt  te\nSneek', start: 20, end: 37 }],
    ['trimmed before looking', '  in 1850 ', { text: 'in 1850', start: 38, end: 45 }],
    ['letter case counts', 'gedoopt te sneek', null],
    ['nothing for a blank fragment', '   ', null],
    ['characters of patterns stay plain', 'Sneek.*', null],
  ])('%s', (_name, fragment, found) => {
    expect(findFragment(note, fragment)).toEqual(found)
  })
})
