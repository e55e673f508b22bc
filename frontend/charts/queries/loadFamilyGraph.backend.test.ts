import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { countingQueries, scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { builtinCardTemplates } from '../cards/cardTemplate'
import { pedigreeCardId } from '../layout'
import { loadChartData } from '../panel/chartData'
import { referenceKinship } from '../referenceKinship'
import { graphPersonIds, loadButterflyGraph, loadFamilyGraph, placeParent, type ParentPair } from './loadFamilyGraph'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let db: TreeDb

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Hoekstra')).toBe(true)
  db = treeStore.tree!.db
})
afterEach(() => treeStore.close())

const persons = (spec: string) => spec.split(' ').map((entry) => ({ id: entry.slice(0, -2), sex: entry.at(-1)! }))

/** [child, parent, type?, child order?] */
function links(...list: [string, string, string?, number?][]): Row[] {
  return list.map(([child, parent, type = 'biological', order = 0]) => ({ id: `${child}<${parent}`, child_id: child, parent_id: parent, type, child_order: order }))
}

describe('placing parents in the father and mother slots', () => {
  it.each([
    ['a woman first still is the mother', [['w', 'F'], ['m', 'M']], ['m', 'w']],
    ['two of sex U fill father then mother', [['a', 'U'], ['b', 'U']], ['a', 'b']],
    ['two men fill both slots', [['a', 'M'], ['b', 'M']], ['a', 'b']],
    ['a third parent is dropped', [['a', 'M'], ['b', 'F'], ['c', 'U']], ['a', 'b']],
  ] as const)('%s', (_, parents, expected) => {
    const pair: ParentPair = [null, null]
    for (const [id, sex] of parents) placeParent(pair, id, sex)
    expect(pair).toEqual(expected)
  })
})

describe('the family graph', () => {
  beforeEach(async () => {
    await insertRows(db, [
      ['persons', persons('R_M W_F F_M M_F FF_M FM_F A_U S_F C1_M C2_F C3_M G_F P_M X_M')],
      [
        'parent_child',
        links(
          ['R', 'M'],
          ['R', 'F'],
          ['R', 'A', 'adoptive'],
          ['F', 'FF'],
          ['F', 'FM'],
          ['C1', 'R', 'biological', 1],
          ['C2', 'R', 'biological', 1],
          ['C3', 'R', 'foster', 0],
          ['C1', 'W', 'biological', 1],
          ['G', 'C1'],
          // Imported links in a circle: FF is a child of G.
          ['FF', 'G'],
        ),
      ],
      [
        'facts',
        [
          { id: 'b1', owner_type: 'person', owner_id: 'C1', type: 'BIRT', sort_date: 2000 },
          { id: 'b2', owner_type: 'person', owner_id: 'C2', type: 'BIRT', sort_date: 1000 },
        ],
      ],
      [
        'relationships',
        [
          { id: 'r2', person1_id: 'S', person2_id: 'R', sort_order: 1 },
          { id: 'r1', person1_id: 'R', person2_id: 'W', sort_order: 0 },
          { id: 'r3', person1_id: 'C1', person2_id: 'P' },
          { id: 'r4', person1_id: 'F', person2_id: 'M' },
          { id: 'r5', person1_id: null, person2_id: 'R', sort_order: 2 },
        ],
      ],
    ])
  })

  it('reads ancestors through biological links, descendants through every link, and partners of the lower half', async () => {
    const graph = await loadFamilyGraph(db, 'R', { up: 5, down: 5 })
    expect(Object.fromEntries(graph.parents)).toEqual({ R: ['F', 'M'], F: ['FF', 'FM'], FF: [null, 'G'], G: ['C1', null], C1: ['R', 'W'] })
    // Child order first, then the birth date; the foster child with order 0 leads.
    expect(graph.children.get('R')).toEqual(['C3', 'C2', 'C1'])
    expect(graph.children.get('C1')).toEqual(['G'])
    expect(graph.children.get('G')).toEqual(['FF'])
    // F is reached as a descendant too, through the circle.
    expect(Object.fromEntries(graph.spouses)).toEqual({ R: ['W', 'S'], C1: ['P'], F: ['M'] })
  })

  it('names everyone the graph holds, and a chart of it keeps the cards of the persons it draws', async () => {
    const graph = await loadFamilyGraph(db, 'R', { up: 1, down: 1 })
    expect([...graphPersonIds(graph, 'R')].sort()).toEqual(['C1', 'C2', 'C3', 'F', 'M', 'P', 'R', 'S', 'W'])
    const chart = await loadChartData(db, {
      rootId: 'R',
      partnerId: null,
      mode: 'hourglass',
      up: 2,
      down: 1,
      orientation: 'horizontal',
      spouses: false,
      placeCountry: true,
      fanSpread: 240,
      template: builtinCardTemplates[0]!,
      folded: new Set([pedigreeCardId('F', 2)]),
    })
    // FF and FM are folded away, the partners not drawn.
    expect([...chart.cards.keys()].sort()).toEqual(['C1', 'C2', 'C3', 'F', 'M', 'R'])
  })

  it('reads a deep graph in the queries of a shallow one', async () => {
    const shallow = countingQueries(db)
    await loadFamilyGraph(shallow.db, 'R', { up: 1, down: 1 })
    const deep = countingQueries(db)
    await loadFamilyGraph(deep.db, 'R', { up: 12, down: 8 })
    expect(deep.queries).toHaveLength(shallow.queries.length)
  })

  it('reads partners of the root and its descendants, not of its ancestors', async () => {
    const graph = await loadFamilyGraph(db, 'R', { up: 2, down: 1 })
    expect(Object.fromEntries(graph.spouses)).toEqual({ R: ['W', 'S'], C1: ['P'] })
  })

  it('reads nothing in a direction of zero generations, and no partners when asked not to', async () => {
    const graph = await loadFamilyGraph(db, 'R', { up: 1, down: 0, spouses: false })
    expect(Object.fromEntries(graph.parents)).toEqual({ R: ['F', 'M'] })
    expect(graph.children.size).toBe(0)
    expect(graph.spouses.size).toBe(0)
  })

  it('adds the partner side in a butterfly graph without replacing the person side', async () => {
    const graph = await loadButterflyGraph(db, 'C1', 'P', 2)
    expect(graph.parents.get('C1')).toEqual(['R', 'W'])
    expect(graph.spouses.get('C1')).toEqual(['P'])
    expect(graph.parents.has('P')).toBe(false)
  })

  it('gives the reference kinship through the circle without looping', async () => {
    const kinship = await referenceKinship(db, 'R')
    // C1's father would be R again (36): that line ends there.
    expect(Object.fromEntries(kinship.kekule)).toEqual({ R: [1], F: [2], M: [3], FF: [4], FM: [5], G: [9], C1: [18], W: [37] })
    expect([...kinship.descendants].sort()).toEqual(['C1', 'C2', 'C3', 'F', 'FF', 'G'])
    expect(kinship.ancestorGenerations).toBe(5)
  })
})
