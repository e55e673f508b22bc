import { describe, expect, it } from 'vitest'
import { previewOf, type ReplaceOptions } from './findReplacePreview'
import { replaceTarget } from '../replaceFields'

const values = ['ij', 'Dijk', 'IJsselstein', 'van Dijk en ij', 'Bakker'].map((value, i) => ({ id: `n${i}`, value }))
const options = (change: Partial<ReplaceOptions>): ReplaceOptions => ({
  field: 'surname',
  find: 'ij',
  replace: 'y',
  wholeWord: false,
  caseSensitive: false,
  ...change,
})
const afterTexts = (change: Partial<ReplaceOptions>, from = values) => previewOf(from, options(change)).map((row) => [row.before, row.after])

describe('find and replace preview', () => {
  it.each([
    ['whole words', { wholeWord: true }, [['ij', 'y'], ['van Dijk en ij', 'van Dijk en y']]],
    ['any case, parts of words', {}, [['ij', 'y'], ['Dijk', 'Dyk'], ['IJsselstein', 'ysselstein'], ['van Dijk en ij', 'van Dyk en y']]],
    ['matching case', { caseSensitive: true }, [['ij', 'y'], ['Dijk', 'Dyk'], ['van Dijk en ij', 'van Dyk en y']]],
    ['an empty find text', { find: '' }, []],
  ])('%s', (_name, change, expected) => {
    expect(afterTexts(change)).toEqual(expected)
  })

  it('gives table, column and id of each changed value', () => {
    expect(previewOf(values, options({ wholeWord: true }))[0]).toEqual({ table: 'names', column: 'surname', id: 'n0', before: 'ij', after: 'y' })
  })

  it('takes the find and replacement texts literally', () => {
    const texts = [{ id: 'p1', value: 'St. (Jan)' }, { id: 'p2', value: 'Sta (Jan)' }, { id: 'p3', value: 'a+b' }]
    expect(afterTexts({ field: 'place', find: 'St. (Jan)', replace: '$& $1 $$' }, texts)).toEqual([['St. (Jan)', '$& $1 $$']])
    expect(afterTexts({ field: 'place', find: 'a+b', replace: 'x' }, texts)).toEqual([['a+b', 'x']])
  })

  it('counts letters of every script as word characters for whole words', () => {
    const texts = [{ id: 'p1', value: 'ij-weg' }, { id: 'p2', value: 'éij' }, { id: 'p3', value: 'ij2' }]
    expect(afterTexts({ wholeWord: true }, texts)).toEqual([['ij-weg', 'y-weg']])
  })

  it('knows only the fields of its table', () => {
    expect(replaceTarget('note')).toEqual({ table: 'notes', column: 'text' })
    for (const field of ['persons', 'toString', '__proto__', "surname FROM names; --"]) expect(() => replaceTarget(field)).toThrow('unknown replace field')
    expect(() => previewOf(values, options({ field: 'id' as never }))).toThrow('unknown replace field')
  })
})
