import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { inParts, partCondition, placePartBounds } from './readParts'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const keys = ['', 'a', 'b', 'p1', 'p2', 'p3', 'p4', 'x9', 'é', '😀', 'p0000123', '0190f6c2-7d3a-7c4e-9b1a-3f5e2d1c0b9a']

describe('reads in parts', () => {
  // Cut at places of the tree, from none to more places than parts.
  it.each([
    [2, []],
    [2, ['p1']],
    [2, ['p1', 'p2']],
    [4, ['p1', 'p2', 'p3']],
    [4, ['p1', 'p2', 'p3', 'p4']],
    [4, ['p1', 'p2', 'p3', 'p4', 'é', '😀', 'a', 'x9']],
  ])('puts every key in exactly one of %d parts over the places %j, also an empty or non-ASCII one', async (parts, placeIds) => {
    await insertRows(tree.db, [['places', placeIds.map((id) => ({ id, name: id }))]])
    const bounds = await placePartBounds(tree.db, parts)
    expect(bounds.length).toBe(Math.min(parts - 1, placeIds.length))
    const rows = await inParts(bounds, (part) => {
      const range = partCondition('value', bounds, part)
      return tree.db.queryRows<[number]>(`SELECT key FROM json_each(?) WHERE ${range.sql}`, [JSON.stringify(keys), ...range.params])
    })
    expect(rows.map(([index]) => index).sort((a, b) => a - b)).toEqual(keys.map((_, i) => i))
  })

  it('cuts the places into parts of sizes at most one apart', async () => {
    const placeIds = Array.from({ length: 10 }, (_, i) => `p${i}`)
    await insertRows(tree.db, [['places', placeIds.map((id) => ({ id, name: id }))]])
    const bounds = await placePartBounds(tree.db, 4)
    const sizes = await inParts(bounds, async (part) => {
      const range = partCondition('id', bounds, part)
      return tree.db.queryRows<[number]>(`SELECT COUNT(*) FROM places WHERE ${range.sql}`, range.params)
    })
    expect(sizes.map(([n]) => n)).toEqual([2, 3, 2, 3])
  })
})
