import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useStoreTree } from '@/tree/testing/storeTree'
import { findRelationships, relationshipBetween } from './relationship'

const { home } = useBackend()

const tree = useStoreTree(home, 'Familie Bosma')

const persons = (spec: string) => spec.split(' ').map((entry) => ({ id: entry.slice(0, -2), sex: entry.at(-1)! }))
const links = (spec: string): Row[] =>
  spec.split(' ').map((link) => {
    const [child, parent] = link.split('<')
    return { id: link, child_id: child, parent_id: parent, type: 'biological' }
  })
const couples = (spec: string): Row[] =>
  spec.split(' ').map((couple) => {
    const [one, two] = couple.split('=')
    return { id: couple, person1_id: one, person2_id: two, created_at: '2026-01-01T00:00:00.000Z', updated_at: '2026-01-01T00:00:00.000Z' }
  })

describe('kinship read from the tree', () => {
  beforeEach(async () => {
    // A with wife W; A's parents F and M, M's new partner N; sibling S with wife SW;
    // grandparents GF and GM; child C with wife CW, grandchild GC; W's son WS and father WF.
    await insertRows(tree(), [
      ['persons', persons('A_M W_F F_M M_F N_M S_M SW_F GF_M GM_F C_M CW_F GC_F WS_M WF_M Z_U')],
      ['parent_child', links('A<F A<M S<F S<M F<GF F<GM C<A C<W GC<C WS<W W<WF')],
      ['relationships', couples('A=W F=M M=N S=SW C=CW')],
    ])
  })

  it('names the relationship between two persons with its path, or none', async () => {
    expect(await relationshipBetween(tree(), 'GC', 'GF', 'nl')).toEqual({ aId: 'GC', bId: 'GF', label: 'betovergrootvader', degree: 4, kind: 'blood', path: ['GC', 'C', 'A', 'F', 'GF'] })
    expect(await relationshipBetween(tree(), 'SW', 'W', 'en')).toMatchObject({ label: 'no relationship found', kind: 'none' })
    expect(await relationshipBetween(tree(), 'A', 'Z', 'nl')).toEqual({ aId: 'A', bId: 'Z', label: 'geen verwantschap gevonden', degree: 0, kind: 'none', path: [] })
  })

  it('lists the relatives up to degree 2, without the siblings’ partners', async () => {
    const relatives = await findRelationships(tree(), 'A', 'en', 2)
    expect(relatives.map(({ personId, label, degree }) => [personId, label, degree])).toEqual([
      ['W', 'wife', 0],
      ['F', 'father', 1],
      ['M', 'mother', 1],
      ['C', 'son', 1],
      ['S', 'brother', 2],
      ['WF', 'father of your partner (by marriage)', 2],
      ['GC', 'granddaughter', 2],
      ['GF', 'grandfather', 2],
      ['GM', 'grandmother', 2],
      ['CW', 'partner of your son (by marriage)', 2],
      ['N', 'stepfather (partner of your parent)', 2],
      ['WS', 'stepson (child of your partner)', 2],
    ])
  })

  it('ends on parent links that run in a circle', async () => {
    await insertRows(tree(), [
      ['persons', persons('X1_M X2_F X3_M')],
      ['parent_child', links('X1<X2 X2<X1 X3<X1')],
    ])
    expect(await relationshipBetween(tree(), 'X3', 'X2', 'en')).toMatchObject({ label: 'half-sister', path: ['X3', 'X1', 'X2'] })
    expect((await findRelationships(tree(), 'X3', 'en', 8)).map((relative) => relative.personId)).toEqual(['X1', 'X2'])
  })
})
