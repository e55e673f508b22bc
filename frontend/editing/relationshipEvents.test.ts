import { describe, expect, it } from 'vitest'
import type { GenDate } from '@/records/dates'
import { factOfRow, RELATIONSHIP_EVENT_ROWS, rowAction } from './relationshipEvents'

const none: GenDate = { kind: 'none' }
const y1875: GenDate = { kind: 'exact', date: { year: 1875 } }
const fact = (id: string, type: string, customType: string | null, more: Partial<{ date: GenDate; placeId: string; description: string }> = {}) => ({
  id,
  type,
  customType,
  date: more.date ?? none,
  placeId: more.placeId ?? null,
  description: more.description ?? null,
})
const row = (key: string) => RELATIONSHIP_EVENT_ROWS.find((candidate) => candidate.key === key)!

describe('relationship event rows', () => {
  it('find the first fact of exactly their type and custom type', () => {
    const facts = [fact('a', 'MARR', 'civil'), fact('b', 'MARR', 'religious'), fact('c', 'MARR', null), fact('d', 'MARR', null)]
    expect(factOfRow(facts, row('marriage'))?.id).toBe('c')
    expect(factOfRow(facts, row('religious'))?.id).toBe('b')
    expect(factOfRow(facts, row('divorce'))).toBeUndefined()
    expect(factOfRow([fact('e', 'EVEN', 'relationship_end')], row('end'))?.id).toBe('e')
  })

  it.each([
    ['a first value makes the fact', undefined, { date: y1875 }, 'create'],
    ['a cleared date on a fact with nothing else removes it', fact('m', 'MARR', null, { date: y1875 }), { date: none }, 'delete'],
    ['a cleared date keeps a fact with a place', fact('m', 'MARR', null, { date: y1875, placeId: 'p' }), { date: none }, 'update'],
    ['a cleared place keeps a dated fact', fact('m', 'MARR', null, { date: y1875, placeId: 'p' }), { placeId: null }, 'update'],
    ['a blank description on an otherwise empty fact removes it', fact('m', 'EVEN', 'relationship_end', { description: 'ruzie' }), { description: '  ' }, 'delete'],
    ['a changed date stays an update', fact('m', 'MARR', null, { date: y1875 }), { date: { kind: 'about', date: { year: 1876 } } }, 'update'],
  ] as const)('%s', (_, current, change, kind) => {
    expect(rowAction(current, change).kind).toBe(kind)
  })
})
