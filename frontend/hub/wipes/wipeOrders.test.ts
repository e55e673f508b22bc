import { describe, expect, it } from 'vitest'
import { findWipeOrder } from './wipeOrders'

const orders = [
  { id: 'o1', treeId: 't1', hubId: 'h1' },
  { id: 'o2', treeId: 't1', hubId: 'h2' },
]

describe('the wipe order of a tree', () => {
  it.each([
    [{ hubId: 'h2', hubTreeId: 't1' }, 'o2'],
    [{ hubId: 'h1', hubTreeId: 't2' }, null],
    [{ hubId: null, hubTreeId: 't1' }, null],
    [{ hubId: 'h1', hubTreeId: null }, null],
  ])('for %j is %s', (link, id) => {
    expect(findWipeOrder(orders, link)?.id ?? null).toBe(id)
  })
})
