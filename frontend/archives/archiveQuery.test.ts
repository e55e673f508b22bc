import { describe, expect, it } from 'vitest'
import { ArchiveError } from './ArchiveError'
import { archiveSearchParams, type ArchiveQuery } from './archiveQuery'

const query = (more: Partial<ArchiveQuery>): ArchiveQuery => ({ name: 'Jan Visser', yearFrom: null, yearTo: null, ...more })

describe('archiveSearchParams', () => {
  it.each([
    ['both years, smaller first', { yearFrom: 1900, yearTo: 1880 }, 'Jan Visser 1880-1900'],
    ['equal years as one year', { yearFrom: 1900, yearTo: 1900 }, 'Jan Visser 1900'],
    ['only a first year', { yearFrom: 1850 }, 'Jan Visser 1850'],
    ['only a last year', { yearTo: 1901 }, 'Jan Visser 1901'],
    ['no years', {}, 'Jan Visser'],
    ['"&" and runs of blanks as one blank', { name: '  Jan &  Piet\t\nVisser ' }, 'Jan Piet Visser'],
  ])('sends the name with the period: %s', (_case, more, sent) => {
    expect(archiveSearchParams(query(more))[0]).toEqual(['name', sent])
  })

  it('sends the pairs in order, with defaults and the place last', () => {
    expect(archiveSearchParams(query({ place: '  Leeuwarden ' }))).toEqual([
      ['name', 'Jan Visser'],
      ['number_show', '20'],
      ['start', '0'],
      ['lang', 'nl'],
      ['eventplace', 'Leeuwarden'],
    ])
    expect(archiveSearchParams(query({ place: '   ' })).map(([name]) => name)).toEqual(['name', 'number_show', 'start', 'lang'])
  })

  it.each([
    [{ limit: 500 }, '100', '0'],
    [{ limit: 0 }, '1', '0'],
    [{ start: 20_000 }, '20', '10000'],
    [{ start: -5 }, '20', '0'],
    [{ limit: Number.NaN, start: 40.7 }, '20', '40'],
  ])('keeps %o within bounds', (more, limit, start) => {
    const pairs = new Map(archiveSearchParams(query(more)))
    expect([pairs.get('number_show'), pairs.get('start')]).toEqual([limit, start])
  })

  it.each(['', '   ', ' & && ', '\t&\n'])('refuses the name %j before anything is sent', (name) => {
    const refusal = (() => {
      try {
        archiveSearchParams(query({ name }))
      } catch (failure) {
        return failure
      }
    })()
    expect(refusal).toBeInstanceOf(ArchiveError)
    expect(refusal).toMatchObject({ code: 'bad_query', message: 'a search needs a name' })
  })
})
