import { afterEach, describe, expect, it } from 'vitest'
import type { Share } from '../transport/adminWire'
import { endOfLocalDay, endsWithinWeek, formFromShare, formScope, formTerms, newShareForm } from './shareForm'

const startingZone = process.env.TZ

afterEach(() => {
  process.env.TZ = startingZone
})

describe('the end of a share', () => {
  it.each([
    ['Europe/Amsterdam', '2027-01-15', '2027-01-15T22:59:59.000Z'],
    ['Europe/Amsterdam', '2027-07-15', '2027-07-15T21:59:59.000Z'],
    ['America/New_York', '2027-01-15', '2027-01-16T04:59:59.000Z'],
    ['Pacific/Auckland', '2027-01-15', '2027-01-15T10:59:59.000Z'],
  ])('in %s, the last day %s ends at %s', (zone, day, utc) => {
    process.env.TZ = zone
    expect(endOfLocalDay(day)).toBe(utc)
  })

  it('sends no end without a date', () => {
    expect(endOfLocalDay('')).toBeNull()
    expect(formTerms(newShareForm(null), { kind: 'tree' }).expiresAt).toBeNull()
  })

  it.each([
    [604_799_999, true],
    [604_800_000, false],
    [-1, true],
  ])('an end %i ms away is within the week: %s', (away, within) => {
    const now = Date.parse('2027-01-01T00:00:00Z')
    expect(endsWithinWeek(new Date(now + away).toISOString(), now)).toBe(within)
  })
})

describe('the scope of a share', () => {
  const person = { ...newShareForm('g1'), kind: 'descendants' as const, personId: 'p1' }

  it.each([
    ['', undefined],
    ['0', undefined],
    ['2.5', undefined],
    ['abc', undefined],
    ['1', 1],
    [' 4 ', 4],
  ])('sends the generations %j as %j', (typed, generations) => {
    expect(formScope({ ...person, generations: typed })).toEqual(generations === undefined ? { kind: 'descendants', personId: 'p1' } : { kind: 'descendants', personId: 'p1', generations })
  })

  it('has none while the group or the person is missing', () => {
    expect(formScope({ ...newShareForm(null), kind: 'group' })).toBeNull()
    expect(formScope({ ...newShareForm('g1'), kind: 'ancestors' })).toBeNull()
    expect(formScope({ ...newShareForm('g1'), kind: 'group' })).toEqual({ kind: 'group', groupId: 'g1' })
  })

  it('fills the form from a share, its end date as the day', () => {
    const share: Share = {
      id: 's1',
      grantee: 'bram',
      scope: { kind: 'ancestors', personId: 'p2', generations: 3 },
      right: 'edit',
      includeLiving: true,
      includeBranches: false,
      expiresAt: '2027-03-01T22:59:59.000Z',
      wipeOnEnd: true,
      status: 'expired',
      wipes: [],
    }
    expect(formFromShare(share, 'g1', 'Piet Visser')).toMatchObject({
      id: 's1',
      kind: 'ancestors',
      personId: 'p2',
      personName: 'Piet Visser',
      generations: '3',
      groupId: 'g1',
      expires: '2027-03-01',
      right: 'edit',
      wipeOnEnd: true,
    })
  })
})
