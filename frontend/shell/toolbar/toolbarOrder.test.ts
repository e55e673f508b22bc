import { describe, expect, it } from 'vitest'
import { buttonOrder, dropOnButton, moveToPlaceOf, separatedBefore } from './toolbarOrder'

const defaults = ['nav.back', 'nav.reference', 'nav.forward', 'person.new', 'person.delete']

describe('the button order in effect', () => {
  it.each<[string, string[], string[]]>([
    ['the default', defaults, defaults],
    ['a partial order keeps the missing buttons in default order behind it', ['person.new', 'nav.back'], ['person.new', 'nav.back', 'nav.reference', 'nav.forward', 'person.delete']],
    ['unknown ids and repeats drop out', ['theme', 'nav.forward', 'nav.forward', 'nonsense'], ['nav.forward', 'nav.back', 'nav.reference', 'person.new', 'person.delete']],
  ])('%s', (_, stored, expected) => {
    expect(buttonOrder(stored)).toEqual(expected)
  })

  it('puts a separator only before a person button whose left neighbour is of another group', () => {
    expect([...separatedBefore(buttonOrder(['person.new', 'nav.back']))]).toEqual(['person.delete'])
    expect([...separatedBefore(['nav.back', 'person.delete', 'nav.reference', 'nav.forward', 'person.new'])]).toEqual(['person.delete', 'person.new'])
  })
})

describe('reordering', () => {
  it.each<[string, string, string, 'left' | 'right', string[]]>([
    ['person.delete onto the right half of nav.back', 'person.delete', 'nav.back', 'right', ['nav.back', 'person.delete', 'nav.reference', 'nav.forward', 'person.new']],
    ['nav.forward onto the left half of nav.back', 'nav.forward', 'nav.back', 'left', ['nav.forward', 'nav.back', 'nav.reference', 'person.new', 'person.delete']],
    ['a button onto itself', 'nav.back', 'nav.back', 'right', defaults],
    ['something that is no button', 'theme', 'nav.back', 'left', defaults],
  ])('dropping %s', (_, dragged, target, side, expected) => {
    expect(dropOnButton(defaults, dragged, target, side)).toEqual(expected)
  })

  it('a settings row dragged down lands after its target, dragged up before it', () => {
    expect(moveToPlaceOf(defaults, 'nav.back', 'nav.forward')).toEqual(['nav.reference', 'nav.forward', 'nav.back', 'person.new', 'person.delete'])
    expect(moveToPlaceOf(defaults, 'person.delete', 'nav.reference')).toEqual(['nav.back', 'person.delete', 'nav.reference', 'nav.forward', 'person.new'])
  })
})
