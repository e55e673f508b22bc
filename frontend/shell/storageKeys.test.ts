// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest'
import { migrateOldStorageKeys } from './storageKeys'

beforeEach(() => localStorage.clear())

const contents = () => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]))

describe('migrateOldStorageKeys', () => {
  it.each([
    ['moves a key kept only under the former prefix', { 'quolvane.tour.v1': 'T' }, { 'verdalin.tour.v1': 'T' }],
    [
      'keeps the value already under the new name',
      { 'quolvane.prefs.v1': 'A', 'verdalin.prefs.v1': 'B' },
      { 'verdalin.prefs.v1': 'B' },
    ],
    ['renames the bare former prefix to the bare new one', { 'quolvane.': 'x' }, { 'verdalin.': 'x' }],
    ['leaves other keys alone', { other: '1', 'quolvanex.prefs': '2' }, { other: '1', 'quolvanex.prefs': '2' }],
  ])('%s', (_, before, after) => {
    for (const [key, value] of Object.entries(before)) localStorage.setItem(key, value)
    migrateOldStorageKeys()
    expect(contents()).toEqual(after)
  })

  it('ends quietly when storage fails', () => {
    const broken = {
      get length(): number {
        throw new Error('denied')
      },
    } as unknown as Storage
    expect(() => migrateOldStorageKeys(broken)).not.toThrow()
  })
})
