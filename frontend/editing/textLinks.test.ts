import { describe, expect, it } from 'vitest'
import { addressLink, linksInText } from './textLinks'

describe('addressLink', () => {
  it.each([
    ['https://archieven.nl/x', 'https://archieven.nl/x'],
    ['  HTTP://Example.org ', 'HTTP://Example.org'],
    ['archieven.nl/zoeken/1', 'https://archieven.nl/zoeken/1'],
    ['www.open-archieven.nl', 'https://www.open-archieven.nl'],
    ['ftp://example.org', null],
    ['mailto:a@b.nl', null],
    ['javascript:alert(1)', null],
    ['two words.nl', null],
    ['localhost', null],
    ['', null],
    [null, null],
  ])('%j gives %j', (text, link) => {
    expect(addressLink(text)).toBe(link)
  })
})

describe('linksInText', () => {
  it('finds each address once and cuts trailing punctuation', () => {
    expect(linksInText('Zie https://a.nl/x, en (http://b.org/y). Nogmaals https://a.nl/x; klaar')).toEqual([
      'https://a.nl/x',
      'http://b.org/y',
    ])
  })

  it('finds nothing in a text without http addresses, nor in one whose scheme is in capitals', () => {
    expect(linksInText('www.a.nl en ftp://b.nl, HTTPS://C.NL en Http://d.nl')).toEqual([])
  })
})
