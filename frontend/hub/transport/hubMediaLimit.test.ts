import { afterEach, describe, expect, it, vi } from 'vitest'
import { hubMediaLimit, mediaLimitKey } from './hubMediaLimit'

function memoryStorage(): Storage {
  const values = new Map<string, string>()
  return {
    get length() {
      return values.size
    },
    clear: () => values.clear(),
    getItem: (key) => values.get(key) ?? null,
    key: (index) => [...values.keys()][index] ?? null,
    removeItem: (key) => void values.delete(key),
    setItem: (key, value) => void values.set(key, value),
  }
}

afterEach(() => vi.unstubAllGlobals())

describe('the media bandwidth limit', () => {
  it.each([
    [256, '256'],
    [0, '0'],
    [-5, '0'],
    [2.5, '0'],
    [Number.NaN, '0'],
    [2 ** 60, '0'],
  ])('stores %d as %j', (kib, stored) => {
    vi.stubGlobal('localStorage', memoryStorage())
    hubMediaLimit.set(kib)
    expect(localStorage.getItem(mediaLimitKey)).toBe(stored)
  })

  it.each([
    [null, 0],
    ['512', 512],
    ['0', 0],
    ['-3', 0],
    ['1.5', 0],
    ['fast', 0],
    ['', 0],
    ['1e3', 1000],
    ['99999999999999999999', 0],
  ])('reads %j as %i', (stored, kib) => {
    vi.stubGlobal('localStorage', memoryStorage())
    if (stored !== null) localStorage.setItem(mediaLimitKey, stored)
    expect(hubMediaLimit.get()).toBe(kib)
  })

  it('reads as unlimited when the storage cannot be read', () => {
    vi.stubGlobal('localStorage', {
      getItem() {
        throw new Error('storage is off')
      },
    })
    expect(hubMediaLimit.get()).toBe(0)
  })
})
