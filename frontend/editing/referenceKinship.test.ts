import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import { useKinship, useReferenceKinship, type KinshipView } from './referenceKinship'

const kin: KinshipView = {
  highlight: true,
  setHighlight: async () => {},
  kekuleOf: (id) => (id === 'F' ? '2' : ''),
  kekuleNumbersOf: (id) => (id === 'F' ? [2] : []),
  isAncestor: (id) => id === 'F',
  isDescendant: (id) => id === 'S',
}

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => clearSlot('editing.kinship'))

describe('the reference kinship of person editing', () => {
  it('counts nobody as kin while no room fills it', () => {
    const view = useKinship()
    expect([view.highlight, view.kekuleOf('F'), view.kekuleNumbersOf('F'), view.isAncestor('F'), view.isDescendant('S')]).toEqual([false, '', [], false, false])
  })

  it('reads the kin of the room that fills it, also for the card', () => {
    fillSlot('editing.kinship', [() => kin], 'charts')
    expect(useKinship()).toBe(kin)
    const card = useReferenceKinship()
    expect([card.kekuleOf('F'), card.isDescendant('S'), card.isDescendant('F'), card.referenceId]).toEqual([[2], true, false, null])
  })

  it('refuses a second room that fills it', () => {
    fillSlot('editing.kinship', [() => kin, () => kin], 'charts')
    expect(() => useKinship()).toThrow(/fills the slot "editing.kinship"/)
  })
})
