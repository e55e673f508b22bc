import { describe, expect, it } from 'vitest'
import { ByKey, INDEXED_KEYS } from './exportIndex'

describe('values by row key', () => {
  it('keeps numbers and texts apart, in any order, on both sides of the indexed range', () => {
    const keys = [7, 3, '7', '@0191a0b2', '', 0, -1, INDEXED_KEYS - 1, INDEXED_KEYS, 2 ** 40]
    const byKey = new ByKey<string>()
    for (const key of keys) byKey.set(key, `v${String(key)}`)
    expect(keys.map((key) => byKey.get(key))).toEqual(keys.map((key) => `v${String(key)}`))
    expect([1, 4, 8, '3', -2, INDEXED_KEYS + 1].map((key) => byKey.get(key))).toEqual([undefined, undefined, undefined, undefined, undefined, undefined])
    byKey.set(3, 'again')
    expect([byKey.get(3), byKey.get(7)]).toEqual(['again', 'v7'])
  })
})
