import { describe, expect, it } from 'vitest'
import { linkProvider } from './linkSites'
import { isUnreachable } from './linkState'
import { checkedWebAddress, webAddressFromText } from './webAddress'

describe('linkProvider', () => {
  it.each([
    ['https://www.openarchieven.nl/gra:1234', 'openarch'],
    ['https://www.wiewaswie.nl/nl/detail/1', 'wiewaswie'],
    ['HTTPS://WWW.DELPHER.NL/nl/kranten', 'delpher'],
    ['https://allefriezen.nl/zoeken/persons', 'allefriezen'],
    ['https://www.familysearch.org/ark:/61903/1:1:X', 'familysearch'],
    ['https://fy.wikipedia.org/wiki/Snits', 'wikipedia'],
    ['https://www.www.delpher.nl/', 'delpher'],
    ['https://notwikipedia.org/wiki/Snits', null],
    ['https://wikipedia.org.example.com/', null],
    ['https://example.org/wikipedia.org', null],
    ['geen adres', null],
  ])('%s is %s', (address, provider) => {
    expect(linkProvider(address)).toBe(provider)
  })
})

describe('web addresses', () => {
  it.each([
    ['example.org/a', 'https://example.org/a'],
    ['  www.delpher.nl  ', 'https://www.delpher.nl'],
    ['http://example.org', 'http://example.org'],
    ['ftp://example.org', 'ftp://example.org'],
    ['javascript:alert(1)', 'https://javascript:alert(1)'],
  ])('typed %j becomes %j', (typed, address) => {
    expect(webAddressFromText(typed)).toBe(address)
  })

  it.each([
    [' https://example.org/a ', 'https://example.org/a'],
    ['HTTP://Example.org', 'HTTP://Example.org'],
  ])('keeps %j as %j', (given, stored) => {
    expect(checkedWebAddress(given)).toBe(stored)
  })

  it.each([
    ['ftp://example.org', 'a link must start with http:// or https://'],
    ['mailto:jan@example.org', 'a link must start with http:// or https://'],
    ['javascript:alert(1)', 'a link must start with http:// or https://'],
    ['file:///etc/passwd', 'a link must start with http:// or https://'],
    ['example.org', 'a link must start with http:// or https://'],
    ['https://', 'not a web address: https://'],
    ['https://javascript:alert(1)', 'not a web address: https://javascript:alert(1)'],
    ['https://exa mple.org', 'not a web address: https://exa mple.org'],
  ])('refuses %j', (given, message) => {
    expect(() => checkedWebAddress(given)).toThrow(message)
  })
})

describe('isUnreachable', () => {
  it.each([
    [null, null, false],
    ['2026-01-01T00:00:00.000Z', 200, false],
    ['2026-01-01T00:00:00.000Z', 299, false],
    ['2026-01-01T00:00:00.000Z', 404, true],
    ['2026-01-01T00:00:00.000Z', 199, true],
    ['2026-01-01T00:00:00.000Z', null, true],
  ])('fetched %s with status %s: %s', (fetchedAt, status, unreachable) => {
    expect(isUnreachable({ fetchedAt, status })).toBe(unreachable)
  })
})
