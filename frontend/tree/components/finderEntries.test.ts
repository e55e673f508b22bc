import { describe, expect, it } from 'vitest'
import { sizeText, sortFinderEntries, withoutDeleted, type FinderEntry } from './finderEntries'

const entry = (path: string, extra: Partial<FinderEntry> = {}): FinderEntry => ({
  kind: 'tree',
  path,
  name: path.split('/').at(-1)!,
  folder: '/home/a',
  size: 0,
  modified: 100,
  ...extra,
})

describe('finder entries', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '2 KB'],
    [1_572_864, '1.5 MB'],
    [1024 ** 3, '1.0 GB'],
  ])('show %i bytes as %s', (bytes, text) => {
    expect(sizeText(bytes)).toBe(text)
  })

  it('list the newest first and entries of one time by name', () => {
    const sorted = sortFinderEntries([entry('/a/Zijlstra'), entry('/a/Álgra'), entry('/a/Oud', { modified: 5 }), entry('/a/Nieuw', { modified: 900 })], 'nl')
    expect(sorted.map((e) => e.name)).toEqual(['Nieuw', 'Álgra', 'Zijlstra', 'Oud'])
  })

  it('drop a deleted tree with its safety copies, and a deleted copy alone', () => {
    const tree = entry('/a/Jansen.verdalin')
    const copy = entry('/a/Jansen.verdalin/backups/veiligheidskopie-1.sqlite', { kind: 'backup' })
    const other = entry('/a/Visser.verdalin')
    expect(withoutDeleted([tree, copy, other], tree)).toEqual([other])
    expect(withoutDeleted([tree, copy, other], copy)).toEqual([tree, other])
  })
})
