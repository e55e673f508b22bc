import { describe, expect, it } from 'vitest'
import { displayName, foldText, fullName, hasNameParts, joinNameParts, listName, type NameParts } from './nameForms'

describe('foldText', () => {
  it.each([
    ['  Ångström ', 'angstrom'],
    ['Ĳsselstein', 'ĳsselstein'],
    ['Søren Straße', 'søren straße'],
    ['Æbelø', 'æbelø'],
    ['Noël  Hélène', 'noel  helene'],
    ['CAFE\u0301', 'cafe'],
  ])('folds %j to %j', (input, expected) => {
    expect(foldText(input)).toBe(expected)
  })
})

describe('joinNameParts', () => {
  it.each([
    [['Jan', ' van der ', 'Berg'], 'Jan van der Berg'],
    [['Jan', '   ', null, undefined, 'Berg'], 'Jan Berg'],
    [['Jan  Pieter', 'Berg'], 'Jan  Pieter Berg'],
    [[null, '', '  '], ''],
  ])('joins %j', (parts, expected) => {
    expect(joinNameParts(...parts)).toBe(expected)
  })
})

describe('name forms', () => {
  const jan: NameParts = { title: 'mr.', given: 'Jan', prefix: 'van der', surname: 'Berg', suffix: 'jr.', nickname: 'Jantje' }

  it.each<[string, NameParts, string, string, string]>([
    ['every part', jan, 'Jan van der Berg jr.', 'mr. Jan van der Berg jr.', 'Berg, Jan van der'],
    ['only a surname', { surname: ' Berg ' }, 'Berg', 'Berg', 'Berg'],
    ['only given names', { given: 'Jan Pieter' }, 'Jan Pieter', 'Jan Pieter', 'Jan Pieter'],
    ['given names and prefix', { given: 'Jan', prefix: 'van' }, 'Jan van', 'Jan van', 'Jan van'],
    ['blank parts', { given: '  ', surname: '', prefix: null }, '', '', ''],
    ['nickname and patronymic only', { nickname: 'Jantje', patronymic: 'Pietersz' }, '', '', ''],
  ])('with %s', (_, name, display, full, list) => {
    expect(displayName(name)).toBe(display)
    expect(fullName(name)).toBe(full)
    expect(listName(name)).toBe(list)
    expect(hasNameParts(name)).toBe(full !== '')
  })

  it('counts a title alone as a name part', () => {
    expect(hasNameParts({ title: 'jhr.' })).toBe(true)
    expect(displayName({ title: 'jhr.' })).toBe('')
  })
})
