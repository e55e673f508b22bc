// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import QueryMode from './QueryMode.vue'

// A tree whose query matches `matching` persons, in name order; the query functions keep
// to their limit as the database does, a negative one letting everyone through.
const tree = vi.hoisted(() => ({ matching: 0, execute: vi.fn() }))
const everyone = () => Array.from({ length: tree.matching }, (_, i) => `p${i}`)
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db: {} }, execute: tree.execute }) }))
vi.mock('@/records/personQueries/personQuery', async (original) => ({
  ...(await original<typeof import('@/records/personQueries/personQuery')>()),
  runQuery: async (_db: unknown, _query: unknown, limit: number) => (limit < 0 ? everyone() : everyone().slice(0, limit)),
  countQuery: async (_db: unknown, _query: unknown, limit: number) => (limit < 0 ? tree.matching : Math.min(limit, tree.matching)),
}))
vi.mock('@/editing/stores/selection', () => ({ useSelectionStore: () => ({ select: vi.fn() }) }))
vi.mock('@/records/persons/queries/personSummaries', () => ({ personSummaries: async () => new Map() }))

async function ran(matching: number) {
  tree.matching = matching
  const wrapper = mount(QueryMode, { global: { plugins: [i18n], stubs: { QueryBuilder: true } } })
  await wrapper.find('button').trigger('click')
  await flushPromises()
  return wrapper
}

beforeEach(() => {
  tree.execute.mockReset()
  tree.execute.mockResolvedValue({ result: 'g1' })
})

describe('the query mode', () => {
  it.each([
    [999, '999 resultaten', 999],
    [1000, '1000 resultaten', 1000],
    [1001, 'De eerste 1000 van 1001 resultaten', 1000],
    [2500, 'De eerste 1000 van 2500 resultaten', 1000],
  ])('with %s matches says %j and lists %s', async (matching, text, listed) => {
    const wrapper = await ran(matching)
    expect(wrapper.find('[data-testid=search-query-count]').text()).toBe(text)
    expect(wrapper.findAll('li')).toHaveLength(listed)
  })

  it('saves every match as a fixed group, not only the persons listed', async () => {
    const wrapper = await ran(2500)
    const fixed = wrapper.findAll('button').find((button) => button.text() === 'Opslaan als groep (vast)')
    await fixed?.trigger('click')
    await flushPromises()
    const [[command, args]] = tree.execute.mock.calls
    expect(command.type).toBe('group.create')
    expect(args.kind).toBe('manual')
    expect(args.members).toEqual(everyone())
  })
})
