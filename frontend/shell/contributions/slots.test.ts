import { afterEach, describe, expect, it } from 'vitest'
import { installContributions } from './contributions'
import { ContributionError } from './orderedRegistry'
import { clearSlot, slotEntries, soleSlotEntry } from './slots'

declare module './slots' {
  interface SlotTypes {
    'testing.tabs': string
    'testing.reviewer': { name: string }
  }
}

afterEach(() => {
  clearSlot('testing.tabs')
  clearSlot('testing.reviewer')
})

describe('a slot', () => {
  it('keeps the entries in the order the rooms were installed, each room in its own order', () => {
    installContributions('charts', { slots: { 'testing.tabs': ['timeline', 'kinship'] } })
    installContributions('ai', { slots: { 'testing.tabs': ['research'] } })
    expect(slotEntries('testing.tabs')).toEqual(['timeline', 'kinship', 'research'])
  })

  it('that takes one entry answers nothing while unfilled, then the entry', () => {
    expect(soleSlotEntry('testing.reviewer')).toBeUndefined()
    installContributions('ai', { slots: { 'testing.reviewer': [{ name: 'verdicts' }] } })
    expect(soleSlotEntry('testing.reviewer')).toEqual({ name: 'verdicts' })
  })

  it('that takes one entry refuses a second, naming both rooms', () => {
    installContributions('ai', { slots: { 'testing.reviewer': [{ name: 'verdicts' }] } })
    installContributions('archives', { slots: { 'testing.reviewer': [{ name: 'records' }] } })
    expect(() => soleSlotEntry('testing.reviewer')).toThrow(ContributionError)
    expect(() => soleSlotEntry('testing.reviewer')).toThrow('archives fills the slot "testing.reviewer", which takes one entry and ai already filled')
  })
})
