import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useStoreTree } from '@/tree/testing/storeTree'
import { echoT } from '../cards/cards.testing'
import { loadDecorativeEntries } from './decorativeEntries'

const { home } = useBackend()

const treeDb = useStoreTree(home, 'Familie Sierboom')

describe('the ancestors of a decorative tree', () => {
  it('gives a leaf per Kekule number, also to an ancestor reached twice, and names the shielded', async () => {
    // The parents are cousins: both fathers are one man, G.
    const sexes: Record<string, string> = { R: 'M', F: 'M', M: 'F', G: 'M', S: 'U' }
    const db = treeDb()
    await insertRows(db, [
      ['persons', Object.entries(sexes).map(([id, sex]) => ({ id, sex, ...(id === 'S' ? { privacy: 'shielded' } : {}) }))],
      ['names', ['R', 'F', 'M', 'G'].map((id) => ({ id: `n${id}`, person_id: id, is_primary: 1, given: id, surname: 'Hoekstra' }))],
      [
        'parent_child',
        [
          ['R', 'F'],
          ['R', 'M'],
          ['F', 'G'],
          ['M', 'G'],
          ['G', 'S'],
        ].map(([child, parent]) => ({ id: `${child}<${parent}`, child_id: child, parent_id: parent })),
      ],
    ])
    const entries = await loadDecorativeEntries(db, 'R', 3, echoT)
    expect(entries.map((e) => [e.kekule, e.card.id])).toEqual([
      [1, 'R'],
      [2, 'F'],
      [4, 'G'],
      [8, 'S'],
      [3, 'M'],
      [6, 'G'],
      [12, 'S'],
    ])
    expect(entries.find((e) => e.kekule === 8)!.card.displayName).toBe('share.shielded')
    expect(entries.every((e) => e.photo === null)).toBe(true)
  })
})
