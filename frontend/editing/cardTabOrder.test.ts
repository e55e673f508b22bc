import { describe, expect, it } from 'vitest'
import { cardTabIds, type CardTabId } from '@/shell/prefs/preferences'
import { cardTabOrder, droppedTabOrder, settingsTabOrder, swappedWithNeighbour, visibleCardTabs } from './cardTabOrder'

const defaults = [...cardTabIds]

describe('the card tab order', () => {
  it.each([
    ['the default order as stored', defaults, defaults],
    ['an order lacking most tabs', ['person', 'sources', 'notes'], ['person', 'religion', 'marriage', 'sources', 'media', 'notes', 'history', 'misc']],
    ['an order lacking history', ['misc', 'notes', 'person', 'media', 'sources', 'marriage', 'religion'], ['misc', 'notes', 'history', 'person', 'media', 'sources', 'marriage', 'religion']],
    ['an order lacking person, with an unknown id and a repeat', ['facts', 'notes', 'notes', 'media'], ['person', 'religion', 'marriage', 'sources', 'notes', 'history', 'misc', 'media']],
    ['nothing stored', [], ['person', 'religion', 'marriage', 'sources', 'media', 'notes', 'history', 'misc']],
  ])('mends %s', (_case, stored, expected) => {
    expect(cardTabOrder(stored)).toEqual(expected)
  })

  it('hides what the user hid, except the person tab', () => {
    expect(visibleCardTabs(defaults, ['person', 'history', 'misc'])).toEqual(['person', 'marriage', 'sources', 'media', 'notes', 'religion'])
  })
})

describe('dropping a dragged tab', () => {
  it.each<[string, CardTabId, string, CardTabId[]]>([
    ['the last onto the first', 'history', 'person', ['history', 'person', 'marriage', 'sources', 'media', 'notes', 'religion', 'misc']],
    ['the first onto the last', 'person', 'history', ['marriage', 'sources', 'media', 'notes', 'religion', 'misc', 'history', 'person']],
    ['one to the left', 'religion', 'media', ['person', 'marriage', 'sources', 'religion', 'media', 'notes', 'misc', 'history']],
    ['one onto its right neighbour', 'person', 'marriage', ['marriage', 'person', 'sources', 'media', 'notes', 'religion', 'misc', 'history']],
  ])('places %s', (_case, dragged, target, expected) => {
    expect(droppedTabOrder(defaults, dragged, target)).toEqual(expected)
  })

  it.each([
    ['no drag', null, 'media'],
    ['a drop on itself', 'media', 'media'],
    ['a drop on an AI tab', 'media', 'story'],
    ['a dragged AI tab', 'research', 'media'],
  ])('changes nothing on %s', (_case, dragged, target) => {
    expect(droppedTabOrder(defaults, dragged, target)).toBeNull()
  })
})

describe('the tab list of the card settings', () => {
  it.each([
    ['the default order', defaults, defaults],
    ['an order lacking history', ['misc', 'notes', 'person', 'media', 'sources', 'marriage', 'religion'], ['misc', 'notes', 'person', 'media', 'sources', 'marriage', 'religion', 'history']],
    ['an order with an unknown id and a repeat', ['facts', 'notes', 'notes', 'media'], ['notes', 'media', 'person', 'marriage', 'sources', 'religion', 'misc', 'history']],
  ])('lists %s', (_case, stored, expected) => {
    expect(settingsTabOrder(stored)).toEqual(expected)
  })

  it.each<[string, CardTabId, 1 | -1, CardTabId[] | null]>([
    ['down from the first row', 'person', 1, ['marriage', 'person', 'sources', 'media', 'notes', 'religion', 'misc', 'history']],
    ['up from the last row', 'history', -1, ['person', 'marriage', 'sources', 'media', 'notes', 'religion', 'history', 'misc']],
    ['up from the first row', 'person', -1, null],
    ['down from the last row', 'history', 1, null],
  ])('swaps with a neighbour: %s', (_case, id, by, expected) => {
    expect(swappedWithNeighbour(defaults, id, by)).toEqual(expected)
  })
})
