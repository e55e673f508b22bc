import { describe, expect, it } from 'vitest'
import { existingLink, newRelativeArgs, sexLeftOut, type LinkRequest } from './relativeLinks'

describe('linking a chosen relative', () => {
  it.each<[LinkRequest, ReturnType<typeof existingLink>]>([
    [{ role: 'father' }, { kind: 'parent', args: { childId: 'me', parentId: 'p' } }],
    [{ role: 'mother', relationshipId: 'r' }, { kind: 'parent', args: { childId: 'me', parentId: 'p' } }],
    [{ role: 'partner' }, { kind: 'partner', args: { person1Id: 'me', person2Id: 'p' } }],
    [{ role: 'child', relationshipId: 'r' }, { kind: 'child', args: { childId: 'p', relationshipId: 'r' } }],
    [{ role: 'child' }, { kind: 'child', args: { childId: 'p', parentId: 'me' } }],
  ])('links an existing person for %o', (request, expected) => {
    expect(existingLink(request, 'me', 'p')).toEqual(expected)
  })

  it.each<[LinkRequest, string, object]>([
    [{ role: 'father' }, '  Jan  ', { role: 'father', fromPersonId: 'me', name: { given: 'Jan' } }],
    [{ role: 'partner' }, '   ', { role: 'partner', fromPersonId: 'me' }],
    [{ role: 'child' }, 'Anna Maria', { role: 'son', fromPersonId: 'me', sex: 'U', name: { given: 'Anna Maria' } }],
    [{ role: 'child', relationshipId: 'r' }, '', { role: 'son', fromPersonId: 'me', sex: 'U', relationshipId: 'r' }],
  ])('creates a new relative for %o from the text %j', (request, typed, expected) => {
    expect(newRelativeArgs(request, 'me', typed)).toEqual(expected)
  })

  it.each([
    ['father', 'F'],
    ['mother', 'M'],
    ['partner', undefined],
    ['child', undefined],
  ] as const)('offers as %s nobody of sex %s', (role, sex) => {
    expect(sexLeftOut(role)).toBe(sex)
  })
})
