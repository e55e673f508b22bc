import { describe, expect, it } from 'vitest'
import { blankCard, echoT } from '../cards/cards.testing'
import { layoutFan } from '../fan/fanGeometry'
import { familyGraph } from '../layout/layout.testing'
import { fanSectorFields, namedFanCards } from './fanCards'

describe('the fan’s cards', () => {
  it('names a shielded ancestor without a name, and only that one', () => {
    const cards = new Map([
      ['a', blankCard({ id: 'a', displayName: '', shielded: true })],
      ['b', blankCard({ id: 'b', displayName: 'Jan Visser', shielded: true })],
      ['c', blankCard({ id: 'c', displayName: '' })],
    ])
    const named = namedFanCards(cards, echoT)
    expect(['a', 'b', 'c'].map((id) => named.get(id)!.displayName)).toEqual(['share.shielded', 'Jan Visser', ''])
  })

  it('gives every sector of a person the field texts of its own number', () => {
    const sectors = layoutFan(familyGraph({ parents: { r: ['f', null], f: ['g', 'g'] } }), 'r', 2)
    const cards = new Map(['r', 'f', 'g'].map((id) => [id, blankCard({ id, occupation: 'boer' })]))
    const fields = fanSectorFields(sectors, cards, ['name', 'born', 'occupation', 'kekule'], echoT)
    expect([...fields]).toEqual([
      ['r#1', ['boer', '#1']],
      ['f#2', ['boer', '#2']],
      ['g#4', ['boer', '#4']],
      ['g#5', ['boer', '#5']],
    ])
  })
})
