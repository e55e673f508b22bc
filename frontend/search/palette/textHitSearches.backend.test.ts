// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { useSelectionStore } from '@/editing/stores/selection'
import { insertRows } from '@/records/testing/recordRows'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { findInTree } from '@/shell/palette/paletteSearches'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const switches = { useThesaurus: true, useFuzzy: false }

// A person born in Dokkum, a source and a note on it, and the place itself.
beforeEach(async () => {
  setActivePinia(createPinia())
  await insertRows(tree.db, [
    ['persons', [{ id: 'p1', sex: 'F' }]],
    ['names', [{ id: 'n1', person_id: 'p1', given: 'Aaltje', surname: 'Dokkumer', is_primary: 1, sort_order: 0 }]],
    ['places', [{ id: 'dok', name: 'Dokkum' }]],
    ['facts', [{ id: 'b1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', date_kind: 'exact', date1: '1850-02-01', place_id: 'dok' }]],
    ['sources', [{ id: 's1', title: 'Trouwboek Dokkum' }]],
    ['notes', [{ id: 'no1', target_type: 'source', target_id: 's1', text: 'Gevonden in het archief van Dokkum' }]],
  ])
  await tree.db.executeBatch(searchIndexRebuildStatements())
})

describe('the palette finding text', () => {
  it('gives each kind its hits, a hit its person line, and no person hits of its own', async () => {
    const found = await findInTree(tree.db, 'dokkum', switches, new Map())
    const titles = Object.fromEntries([...found].map(([kind, rows]) => [kind, rows.map((row) => [row.title, row.detail])]))
    expect(titles).toEqual({
      // The person's own name is the person search's.
      person: [['Aaltje Dokkumer', '1850 · Dokkum']],
      fact: [['Dokkum', 'Aaltje Dokkumer · 1850']],
      source: [['Trouwboek Dokkum', '']],
      note: [['Gevonden in het archief van Dokkum', '']],
      media: [],
      place: [['Dokkum', '']],
    })
    expect(found.get('source')![0].snippet).toBe('Trouwboek \u0001Dokkum\u0002')
  })

  it('selects the hit person, or opens the panel of a record without one', async () => {
    const heard: string[] = []
    const listener = (event: Event) => heard.push((event as CustomEvent).detail)
    window.addEventListener('verdalin:open-panel', listener)
    const found = await findInTree(tree.db, 'dokkum', switches, new Map())
    for (const kind of ['fact', 'source', 'note', 'place']) found.get(kind)![0].choose()
    window.removeEventListener('verdalin:open-panel', listener)
    expect(useSelectionStore().currentId).toBe('p1')
    expect(heard).toEqual(['sources', 'places'])
  })

  it('reads afresh for the next search after a change', async () => {
    expect((await findInTree(tree.db, 'trouwboek', switches, new Map())).get('source')).toHaveLength(1)
    await tree.db.executeBatch([{ sql: 'DELETE FROM sources' }, ...searchIndexRebuildStatements()])
    expect((await findInTree(tree.db, 'trouwboek', switches, new Map())).get('source')).toEqual([])
  })
})
