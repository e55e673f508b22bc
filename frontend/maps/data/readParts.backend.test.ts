import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { inParts, partCondition } from './readParts'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

describe('reads in parts', () => {
  it.each([2, 4])('puts every key in exactly one of %d parts, also an empty, missing or non-ASCII one', async (parts) => {
    const keys = ['', null, 'a', 'b', 'x9', 'é', '😀', 'p0000123', '0190f6c2-7d3a-7c4e-9b1a-3f5e2d1c0b9a']
    const rows = await inParts(parts, (part) =>
      tree.db.queryRows<[number]>(`SELECT key FROM json_each(?) WHERE ${partCondition('value', parts)}`, [JSON.stringify(keys), part]),
    )
    expect(rows.map(([index]) => index).sort((a, b) => a - b)).toEqual(keys.map((_, i) => i))
  })
})
