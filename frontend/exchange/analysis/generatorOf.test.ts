import { describe, expect, it } from 'vitest'
import { parseGedcomLines } from '../gedcom'
import { generatorOf } from './importPreview'

const headWith = (...lines: string[]) => parseGedcomLines(['0 HEAD', ...lines, '0 TRLR', ''].join('\n')).head

describe('the program that made an import file', () => {
  it.each([
    ['its name and version', ['1 SOUR AF', '2 NAME Aldfaer', '2 VERS 9.1'], 'Aldfaer 9.1'],
    ['its name alone', ['1 SOUR AF', '2 NAME Aldfaer'], 'Aldfaer'],
    ['the source value without a name', ['1 SOUR GRAMPS'], 'GRAMPS'],
    ['nothing for an empty source', ['1 SOUR', '2 VERS 5.1'], null],
    ['nothing for a source of blanks', ['1 SOUR   '], null],
    ['nothing without a source', ['1 CHAR UTF-8'], null],
  ])('is %s', (_case, lines, expected) => {
    expect(generatorOf(headWith(...lines))).toBe(expected)
  })
})
