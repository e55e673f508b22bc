import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import { markNotSame } from '@/search/duplicates/commands/markNotSame'
import { fullDump } from '@/search/testing/fullDump'
import type { TreeDb } from '@/tree/TreeDb'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { acceptAiProposal, createAiProposals, getAiProposal, rejectProposal } from '../proposals'
import { rejectAsNotSame, type DuplicatePayload } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await insertRows(tree.db, [
    ['persons', [{ id: 'a', sex: 'M' }, { id: 'b', sex: 'M' }]],
    ['names', [{ id: 'na', person_id: 'a', given: 'Jan', surname: 'Visser', is_primary: 1 }, { id: 'nb', person_id: 'b', given: 'Jan', surname: 'Visser', is_primary: 1 }]],
    ['facts', [{ id: 'fb', owner_type: 'person', owner_id: 'b', type: 'DEAT', date_kind: 'exact', date1: '1901-01-01' }]],
  ])
})

async function propose(payload: DuplicatePayload): Promise<string> {
  const [id] = await createAiProposals(tree.db, null, [{ kind: 'duplicate', targetType: 'person', targetId: payload.keepId, payload }])
  return id
}

const merge: DuplicatePayload = { keepId: 'a', dropId: 'b', verdict: 'same', action: 'merge', choices: { primaryName: 'keep', vitals: { death: 'drop' } } }
const notSame: DuplicatePayload = { keepId: 'a', dropId: 'b', verdict: 'different', action: 'notSame' }
const pairs = () => tree.db.query('SELECT person_a, person_b FROM not_duplicates')
/** Everything one undo must bring back; provenance stays and the search index is derived. */
const state = async (db: TreeDb) => ({ ...(await fullDump(db)), ai_provenance: [], search_index: [] })

describe('accepting a duplicate verdict', () => {
  it('merges the pair, and one undo restores every table and the proposal', async () => {
    const id = await propose(merge)
    const before = await state(tree.db)
    expect(await acceptAiProposal(tree.bus, tree.db, id)).toEqual({ applied: true, status: 'accepted' })
    expect(await tree.db.query('SELECT id FROM persons')).toEqual([{ id: 'a' }])
    expect(await tree.db.query("SELECT owner_id FROM facts WHERE type = 'DEAT'")).toEqual([{ owner_id: 'a' }])
    await tree.bus.undo()
    expect(await state(tree.db)).toEqual(before)
  })

  it('marks a "different" pair as not duplicates', async () => {
    const id = await propose(notSame)
    expect((await acceptAiProposal(tree.bus, tree.db, id)).status).toBe('accepted')
    expect(await pairs()).toEqual([{ person_a: 'a', person_b: 'b' }])
  })

  it.each([
    ['the pair was marked as different meanwhile', () => tree.bus.execute(markNotSame, { a: 'b', b: 'a' })],
    ['a person was deleted', () => tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'b'", params: [] }])],
  ])('ends stale when %s', async (_case, change) => {
    const id = await propose(merge)
    await change()
    expect(await acceptAiProposal(tree.bus, tree.db, id)).toEqual({ applied: false, status: 'stale' })
    expect(await tree.db.query('SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: _case.includes('deleted') ? 1 : 2 }])
  })

  it('ends stale for a payload that names one person twice', async () => {
    const id = await propose({ ...merge, dropId: 'a' })
    expect((await acceptAiProposal(tree.bus, tree.db, id)).applied).toBe(false)
  })
})

describe('ai.duplicate.notSame', () => {
  it('marks the pair and rejects the proposal in one change that one undo reverts', async () => {
    const id = await propose(merge)
    const before = await state(tree.db)
    await tree.bus.execute(rejectAsNotSame, { id, a: 'b', b: 'a' })
    expect(await pairs()).toEqual([{ person_a: 'a', person_b: 'b' }])
    expect(await getAiProposal(tree.db, id)).toMatchObject({ status: 'rejected', reject_reason: 'niet dezelfde persoon' })
    expect(await loggedLabels(tree.db)).toEqual(['AI-voorstel afgewezen: niet dezelfde persoon'])
    await tree.bus.undo()
    expect(await state(tree.db)).toEqual(before)
  })

  it('writes nothing for a proposal already decided', async () => {
    const id = await propose(merge)
    await tree.bus.execute(rejectProposal, { id })
    await expect(tree.bus.execute(rejectAsNotSame, { id, a: 'a', b: 'b' })).rejects.toThrow(`AI proposal ${id} is already rejected`)
    expect(await pairs()).toEqual([])
  })
})
