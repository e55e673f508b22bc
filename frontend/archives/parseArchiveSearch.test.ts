import { describe, expect, it } from 'vitest'
import { parseArchiveSearch } from './parseArchiveSearch'
import { baptismSearch } from './testing/archiveAnswers'

const answer = (docs: unknown, more: Record<string, unknown> = {}) => JSON.stringify({ response: { docs, ...more } })

describe('parseArchiveSearch', () => {
  it('groups the entries of one record into one record with its persons in order', () => {
    expect(parseArchiveSearch(JSON.stringify(baptismSearch))).toEqual({
      total: 1,
      records: [
        {
          archive: 'openarchives',
          holder: 'Historisch Centrum Leeuwarden',
          holderCode: 'frl',
          id: 'a1b2',
          url: 'https://www.openarchieven.nl/frl:a1b2',
          type: 'Doop',
          sourceType: 'DTB Dopen',
          date: { year: 1849, month: 3, day: 7 },
          place: 'Leeuwarden',
          persons: [
            { name: 'Jan Visser', role: 'Dopeling' },
            { name: 'Anna de Vries', role: 'Getuige' },
            { name: 'Pieter Visser', role: 'Vader' },
          ],
          roles: ['Dopeling', 'Getuige', 'Vader'],
          reference: null,
          full: false,
        },
      ],
    })
  })

  it.each([
    ['not JSON', '<html>Service down</html>', 'the archive did not answer with JSON'],
    ['an empty text', '', 'the archive did not answer with JSON'],
    ['a list', '[]', 'unexpected answer from the archive'],
    ['no response', '{"docs": []}', 'unexpected answer from the archive'],
    ['a response that is a list', '{"response": []}', 'unexpected answer from the archive'],
    ['a null response', '{"response": null}', 'unexpected answer from the archive'],
  ])('refuses %s as a bad response', (_case, text, message) => {
    expect(() => parseArchiveSearch(text)).toThrow(expect.objectContaining({ name: 'ArchiveError', code: 'bad_response', message }))
  })

  it('skips entries that are no objects or have no identifier, and separates records of other archives', () => {
    const { records } = parseArchiveSearch(
      answer([null, 7, 'x', [], { personname: 'Zonder id' }, { identifier: '  ', personname: 'Blank id' }, { identifier: 'r1', archive_code: 'frl' }, { identifier: 'r1', archive_code: 'gra' }, { identifier: 12 }]),
    )
    expect(records.map((record) => [record.holderCode, record.id])).toEqual([
      ['frl', 'r1'],
      ['gra', 'r1'],
      [null, '12'],
    ])
  })

  it.each([
    [{ number_found: 1234 }, 1234],
    [{ number: 55 }, 55],
    [{ number_found: '17' }, 17],
    [{ number_found: 'many' }, 2],
    [{ number_found: -3 }, 2],
    [{}, 0],
  ])('reads the total from %o', (counts, total) => {
    expect(parseArchiveSearch(answer([{ identifier: 'a' }, { identifier: 'b' }], counts)).total).toBe(total)
  })

  it.each([
    ['## Jan', 'Jan'],
    ['# # Jan Visser ', 'Jan Visser'],
    ['###', null],
    ['  ', null],
    [null, null],
    [{ name: 'x' }, null],
  ])('reads the person name %j', (personname, name) => {
    const [record] = parseArchiveSearch(answer([{ identifier: 'a', personname, relationtype: 'Kind' }])).records
    expect(record.persons).toEqual(name === null ? [] : [{ name, role: 'Kind' }])
    expect(record.roles).toEqual(name === null ? [] : ['Kind'])
  })

  it('fills what the first entry lacks with its fallbacks', () => {
    const [bare, coded, org] = parseArchiveSearch(
      answer([
        { identifier: 'a', personname: 'Jan', _eventtype: 'Begraven', eventplace: [null, 3, 'Sneek'] },
        { identifier: 'b', archive_code: 'gra', eventdate: '1850-13-02', eventplace: 'Grou' },
        { identifier: 'c', archive_org: 'Tresoar', eventtype: 42, sourcetype: ['x'] },
      ]),
    ).records
    expect(bare).toMatchObject({ holder: 'Open Archives', holderCode: null, type: 'Begraven', place: '3', roles: [''], persons: [{ name: 'Jan', role: null }] })
    expect(coded).toMatchObject({ holder: 'gra', type: '', place: 'Grou', date: { year: 1850, month: 13, day: 2 } })
    expect(org).toMatchObject({ holder: 'Tresoar', type: '42', sourceType: null, date: null, place: null })
  })

  it.each([
    ['an address on the website', 'https://www.openarchieven.nl/frl:a1b2', 'https://www.openarchieven.nl/frl:a1b2'],
    ['another host', 'https://evil.example/frl:a1b2', 'https://www.openarchieven.nl/frl:a1b2'],
    ['a look-alike host', 'https://www.openarchieven.nl.evil.example/x', 'https://www.openarchieven.nl/frl:a1b2'],
    ['plain http', 'http://www.openarchieven.nl/frl:a1b2', 'https://www.openarchieven.nl/frl:a1b2'],
    ['a script address', 'javascript:alert(1)', 'https://www.openarchieven.nl/frl:a1b2'],
    ['no address', undefined, 'https://www.openarchieven.nl/frl:a1b2'],
  ])('takes the record address only when it lies on the website: %s', (_case, url, expected) => {
    expect(parseArchiveSearch(answer([{ identifier: 'a1b2', archive_code: 'frl', url }])).records[0].url).toBe(expected)
  })

  it('encodes code and identifier into a built address', () => {
    const [record] = parseArchiveSearch(answer([{ identifier: 'a/b?c#d', archive_code: 'x y' }])).records
    expect(record.url).toBe('https://www.openarchieven.nl/x%20y:a%2Fb%3Fc%23d')
    expect(parseArchiveSearch(answer([{ identifier: 'z' }])).records[0].url).toBe('https://www.openarchieven.nl/z')
  })

  it('keeps markup in texts as text', () => {
    const [record] = parseArchiveSearch(answer([{ identifier: 'a', eventtype: '<img src=x onerror=alert(1)>', personname: '<b>Jan</b>' }])).records
    expect(record.type).toBe('<img src=x onerror=alert(1)>')
    expect(record.persons[0].name).toBe('<b>Jan</b>')
  })

  it('stops at a bound for a huge answer', () => {
    const many = Array.from({ length: 5_000 }, (_, index) => ({ identifier: `r${index}` }))
    expect(parseArchiveSearch(answer(many)).records).toHaveLength(2_000)
    const crowded = Array.from({ length: 500 }, (_, index) => ({ identifier: 'one', personname: `P${index}` }))
    expect(parseArchiveSearch(answer(crowded)).records[0].persons).toHaveLength(200)
  })
})
