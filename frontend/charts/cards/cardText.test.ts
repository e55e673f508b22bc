import { afterEach, describe, expect, it, vi } from 'vitest'
import { between, exact, single, text } from '@/records/dates/dateBuilders.testing'
import { cardFieldText, cardLines, lifeYears } from './cardText'
import { blankCard, echoT } from './cards.testing'
import type { CardField } from './cardTemplate'

const context = { t: echoT }

describe('card field texts', () => {
  afterEach(() => vi.useRealTimers())

  it.each([
    ['name', blankCard(), 'Jan Jansen'],
    ['name', blankCard({ displayName: '' }), 'person.untitled'],
    ['name', blankCard({ displayName: '', shielded: true }), 'share.shielded'],
    ['born', blankCard({ birth: exact(1850, 3, 12) }), '* 12-3-1850'],
    ['born', blankCard(), ''],
    ['baptised', blankCard({ baptism: exact(1850, 3, 14) }), '~ 14-3-1850'],
    ['died', blankCard({ death: single('about', 1920) }), '† ca. 1920'],
    ['buried', blankCard({ burial: exact(1920) }), '⚰ 1920'],
    ['marriage', blankCard({ marriage: exact(1875) }), '⚭ 1875'],
    ['age', blankCard({ birth: exact(1850, 6, 1), death: exact(1920, 5, 31) }), 'tree.age{"years":69}'],
    ['age', blankCard({ death: exact(1920) }), ''],
    ['childCount', blankCard({ childCount: 3 }), 'tree.children{"n":3}'],
    ['childCount', blankCard(), ''],
    ['certainty', blankCard({ certainty: 2 }), '●●○'],
    ['certainty', blankCard({ certainty: 0 }), '○○○'],
    ['certainty', blankCard(), ''],
    ['sourceStatus', blankCard({ hasSource: true }), 'tree.sourced'],
    ['sourceStatus', blankCard(), 'tree.unsourced'],
    ['fact:EDUC', blankCard({ facts: { EDUC: 'Leiden' } }), 'Leiden'],
    ['fact:EDUC', blankCard(), ''],
    ['unknownField', blankCard({ birth: exact(1850), death: exact(1920) }), '1850 – 1920'],
  ] as [CardField, ReturnType<typeof blankCard>, string][])('%s of %o', (field, card, expected) => {
    expect(cardFieldText(field, card, context)).toBe(expected)
  })

  it('gives a Kekule number only when the chart has one', () => {
    expect(cardFieldText('kekule', blankCard(), { t: echoT, kekule: 12 })).toBe('#12')
    expect(cardFieldText('kekule', blankCard(), context)).toBe('')
  })

  it('counts the age of the living to the first of January of this year', () => {
    vi.useFakeTimers()
    vi.setSystemTime(new Date(2026, 11, 19))
    expect(cardFieldText('age', blankCard({ birth: exact(1900, 6, 1) }), context)).toBe('tree.age{"years":125}')
    expect(cardFieldText('age', blankCard({ birth: exact(1900, 1, 1) }), context)).toBe('tree.age{"years":126}')
  })
})

describe('card lines', () => {
  const born = blankCard({ birth: single('about', 1850), birthPlace: 'Leiden', death: exact(1920), deathPlace: 'Delft' })
  it.each([
    [['born', 'birthPlace'], [['born', 'ca. 1850, Leiden']]],
    [['birthPlace'], [['birthPlace', 'Leiden']]],
    [['name', 'born', 'died'], [['name', 'Jan Jansen'], ['born', 'ca. 1850'], ['died', '1920']]],
    [['died', 'deathPlace', 'baptised'], [['died', '1920, Delft']]],
  ] as [CardField[], [string, string][]][])('%j', (fields, expected) => {
    expect(cardLines(fields, born, context).map((line) => [line.field, line.text])).toEqual(expected)
  })

  it('drops the symbols of baptism, burial and marriage', () => {
    const card = blankCard({ baptism: exact(1850), burial: exact(1920), marriage: exact(1875) })
    expect(cardLines(['baptised', 'buried', 'marriage'], card, context).map((line) => line.text)).toEqual(['1850', '1920', '1875'])
  })
})

describe('life years', () => {
  it.each([
    [blankCard({ birth: exact(1850), death: exact(1920) }), '1850–1920'],
    [blankCard({ birth: exact(1850) }), '1850–'],
    [blankCard({ burial: exact(1920) }), '–1920'],
    [blankCard({ baptism: exact(1851), birth: text('lang geleden') }), '1851–'],
    [blankCard({ birth: between({ year: 1849 }, { year: 1851 }) }), '1849–'],
    [blankCard({ birth: { kind: 'period', to: { year: 1851 } } }), '1851–'],
    [blankCard(), ''],
    [blankCard({ birth: exact(1850), shielded: true }), ''],
    [undefined, ''],
  ])('%#', (card, expected) => {
    expect(lifeYears(card)).toBe(expected)
  })
})
