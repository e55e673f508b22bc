import { beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useBackend } from '../../../tests/support/channel'
import { useSelectionStore } from '@/editing/stores/selection'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { personSearch } from './personSearch'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const fact = (owner: string, type: string, date1: string) => ({ id: `${type}-${owner}`, owner_type: 'person', owner_id: owner, type, date_kind: 'exact', date1 })

// Ten Jansens whose given names sort j0..j9, one of them with a life to show, and a Smit.
beforeEach(() =>
  insertRows(tree.db, [
    ['persons', [...Array.from({ length: 10 }, (_, n) => ({ id: `j${n}`, sex: n === 0 ? 'F' : 'M' })), { id: 's', sex: 'U' }]],
    ['places', [{ id: 'pl1', name: 'Sneek' }]],
    [
      'names',
      [
        ...Array.from({ length: 10 }, (_, n) => ({ id: `n${n}`, person_id: `j${n}`, given: `Jan${n}`, surname: 'Jansen', is_primary: 1, sort_order: 0 })),
        { id: 'ns', person_id: 's', given: 'Piet', surname: 'Smit', is_primary: 1, sort_order: 0 },
      ],
    ],
    ['facts', [{ ...fact('j0', 'BIRT', '1850'), place_id: 'pl1' }, fact('j0', 'DEAT', '1920-03-03'), fact('s', 'DEAT', '1901')]],
  ]),
)

const switches = { useThesaurus: true, useFuzzy: false }

describe('the palette finding persons', () => {
  it('lists at most eight in name order, with life line and birth place, and selects the chosen one', async () => {
    setActivePinia(createPinia())
    const rows = await personSearch.find(tree.db, 'jansen', switches)
    expect(rows.map((row) => row.title)).toEqual(Array.from({ length: 8 }, (_, n) => `Jan${n} Jansen`))
    expect(rows[0]).toMatchObject({ key: 'j0', sex: 'F', detail: '1850 – 3-3-1920 · Sneek', preview: ['1850 – 3-3-1920', 'Sneek'] })
    expect(rows[1]).toMatchObject({ detail: '', preview: [] })
    rows[2].choose()
    expect(useSelectionStore().currentId).toBe('j2')
  })

  it.each([
    ['every typed word', 'piet smi', ['Piet Smit']],
    ['a death without a birth', 'smit', ['Piet Smit']],
    ['nobody', 'Vries', []],
  ])('matches %s', async (_, text, titles) => {
    const rows = await personSearch.find(tree.db, text, switches)
    expect(rows.map((row) => row.title)).toEqual(titles)
  })

  it('writes the life line without a birth year as a dash and the death date', async () => {
    const [smit] = await personSearch.find(tree.db, 'smit', switches)
    expect(smit.detail).toBe(' – 1901')
  })
})
