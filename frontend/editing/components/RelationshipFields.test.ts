// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import type { FamilyFact, FamilyPartner } from '@/records/family/queries'
import RelationshipFields from './RelationshipFields.vue'

const calls = vi.hoisted(() => ({ execute: vi.fn() }))
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db: {} }, execute: calls.execute }) }))

const marriage = (more: Partial<FamilyFact> = {}): FamilyFact => ({
  id: 'm1',
  type: 'MARR',
  customType: null,
  date: { kind: 'exact', date: { year: 1875, month: 5, day: 12 } },
  placeId: null,
  placePath: null,
  description: null,
  institutionId: null,
  certainty: 3,
  ...more,
})

const family = (facts: FamilyFact[]): FamilyPartner => ({
  relationshipId: 'r1',
  relationshipType: 'marriage',
  certainty: 3,
  partner: null,
  facts,
  marriage: null,
  children: [],
})

async function typeDate(wrapper: ReturnType<typeof mount>, row: string, text: string): Promise<void> {
  const field = wrapper.find(`[data-event-row=${row}] input`)
  await field.trigger('focus')
  await field.setValue(text)
  await field.trigger('blur')
  await flushPromises()
}

const sent = () => calls.execute.mock.calls.map(([command, args]) => [command.type, args])

beforeEach(() => calls.execute.mockReset())

describe('RelationshipFields', () => {
  it('deletes a row fact whose only value is cleared, and keeps one that still has a place', async () => {
    const bare = mount(RelationshipFields, { props: { family: family([marriage()]) }, global: { plugins: [i18n] } })
    await typeDate(bare, 'marriage', '')
    expect(sent()).toEqual([['fact.delete', { id: 'm1', typeLabel: 'Huwelijk' }]])

    calls.execute.mockReset()
    const placed = mount(RelationshipFields, { props: { family: family([marriage({ placeId: 'dk', placePath: 'Dokkum' })]) }, global: { plugins: [i18n] } })
    await typeDate(placed, 'marriage', '')
    expect(sent()).toEqual([['fact.update', { id: 'm1', typeLabel: 'Huwelijk', date: { kind: 'none' } }]])
  })

  it('makes the fact of an empty row from its first value, with the row type and custom type', async () => {
    const wrapper = mount(RelationshipFields, { props: { family: family([marriage()]) }, global: { plugins: [i18n] } })
    await typeDate(wrapper, 'religious', '1875')
    expect(sent()).toEqual([
      ['fact.create', { ownerType: 'relationship', ownerId: 'r1', type: 'MARR', customType: 'religious', typeLabel: 'Kerkelijk huwelijk', date: { kind: 'exact', date: { year: 1875 } } }],
    ])
  })

  it('shows only the rows without a fact when asked to', () => {
    const divorce = marriage({ id: 'd1', type: 'DIV' })
    const wrapper = mount(RelationshipFields, { props: { family: family([marriage(), divorce]), onlyMissing: true }, global: { plugins: [i18n] } })
    expect(wrapper.findAll('[data-event-row]').map((row) => row.attributes('data-event-row'))).toEqual(['banns', 'religious', 'annulment', 'end'])
  })
})
