import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import { fullDump } from '@/search/testing/fullDump'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { startAiRun } from '../core/runs'
import {
  acceptAiProposal,
  acceptProposal,
  countAiProposalsByStatus,
  createAiProposals,
  getAiProposal,
  laterProposal,
  listAiProposals,
  rejectProposal,
  type AiProposalDraft,
} from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await insertRows(tree.db, [
    ['persons', [{ id: 'p1', sex: 'U' }]],
    ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan', surname: 'Visser', is_primary: 1 }]],
    ['facts', [{ id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', sort_order: 0, description: '1' }]],
  ])
})

const sexToMale: AiProposalDraft = {
  kind: 'field',
  targetType: 'person',
  targetId: 'p1',
  payload: { table: 'persons', id: 'p1', column: 'sex', before: 'U', value: 'M' },
  explanation: 'Vader van drie zonen.',
}

async function propose(draft: AiProposalDraft, runId: string | null = null): Promise<string> {
  const [id] = await createAiProposals(tree.db, runId, [draft], new Date('2026-05-01T10:00:00Z'))
  return id
}

const provenanceRows = () => tree.db.query('SELECT change_id, proposal_id, run_id, model FROM ai_provenance ORDER BY change_id')

describe('accepting a proposal', () => {
  it('applies it with provenance on every change row, and one undo restores every table', async () => {
    const runId = await startAiRun(tree.db, { feature: 'test', model: 'claude-sonnet-5-5' })
    const id = await propose(sexToMale, runId)
    const before = await fullDump(tree.db)

    expect(await acceptAiProposal(tree.bus, tree.db, id)).toEqual({ applied: true, status: 'accepted' })
    const [person] = await tree.db.query('SELECT sex FROM persons')
    expect(person.sex).toBe('M')
    const row = await getAiProposal(tree.db, id)
    expect(row?.status).toBe('accepted')
    expect(row?.decided_at).not.toBeNull()
    const changes = await tree.db.query<{ id: number }>('SELECT seq AS id FROM changes ORDER BY seq')
    expect(changes).toHaveLength(2)
    expect(await provenanceRows()).toEqual(changes.map((c) => ({ change_id: c.id, proposal_id: id, run_id: runId, model: 'claude-sonnet-5-5' })))
    expect(await loggedLabels(tree.db)).toEqual(['AI-voorstel geaccepteerd'])

    await tree.bus.undo()
    const after = await fullDump(tree.db)
    // Provenance stays when its change is undone; the search index is derived (the fixture wrote none).
    expect({ ...after, ai_provenance: [], search_index: [] }).toEqual({ ...before, ai_provenance: [], search_index: [] })
    expect(await provenanceRows()).toHaveLength(2)
  })

  it('stores and applies an edited payload, and a proposal without a run records the model "unknown"', async () => {
    const id = await propose(sexToMale)
    const edited = { table: 'persons', id: 'p1', column: 'sex', before: 'U', value: 'F' }
    expect(await acceptAiProposal(tree.bus, tree.db, id, edited)).toEqual({ applied: true, status: 'edited' })
    expect((await tree.db.query('SELECT sex FROM persons'))[0].sex).toBe('F')
    expect(JSON.parse((await getAiProposal(tree.db, id))!.payload_json)).toEqual(edited)
    expect((await provenanceRows()).map((row) => row.model)).toEqual(['unknown', 'unknown'])
  })

  it.each([
    ['a value that changed meanwhile', { table: 'persons', id: 'p1', column: 'sex', before: 'F', value: 'M' }],
    ['the number 1 where the text "1" stands', { table: 'facts', id: 'f1', column: 'description', before: 1, value: 'x' }],
    ['a row that is gone', { table: 'persons', id: 'gone', column: 'sex', before: 'U', value: 'M' }],
    ['a column outside the allowed list', { table: 'persons', id: 'p1', column: 'privacy', before: null, value: 'public' }],
  ])('ends stale on %s: nothing applied, no provenance, the status change undoable', async (_case, payload) => {
    const id = await propose({ kind: 'field', payload })
    const before = await fullDump(tree.db)
    expect(await acceptAiProposal(tree.bus, tree.db, id)).toEqual({ applied: false, status: 'stale' })
    expect((await getAiProposal(tree.db, id))?.status).toBe('stale')
    expect(await loggedLabels(tree.db)).toEqual(['AI-voorstel verouderd'])
    expect(await provenanceRows()).toEqual([])
    await tree.bus.undo()
    expect(await fullDump(tree.db)).toEqual(before)
  })

  it('validates a null current value against an absent "before"', async () => {
    const id = await propose({ kind: 'field', payload: { table: 'names', id: 'n1', column: 'nickname', value: 'Jantje' } })
    expect((await acceptAiProposal(tree.bus, tree.db, id)).applied).toBe(true)
  })

  it('adds a fact proposal after the owner\'s facts, and a missing owner makes it stale', async () => {
    const id = await propose({ kind: 'fact', payload: { ownerType: 'person', ownerId: 'p1', type: 'OCCU', description: 'bakker' } })
    expect((await acceptAiProposal(tree.bus, tree.db, id)).applied).toBe(true)
    expect(await tree.db.query("SELECT sort_order, description FROM facts WHERE type = 'OCCU'")).toEqual([{ sort_order: 1, description: 'bakker' }])
    const orphan = await propose({ kind: 'fact', payload: { ownerType: 'relationship', ownerId: 'p1', type: 'MARR' } })
    expect((await acceptAiProposal(tree.bus, tree.db, orphan)).applied).toBe(false)
  })

  it('refuses an unknown kind, an unknown id and a decided proposal, writing nothing', async () => {
    const odd = await propose({ kind: 'mystery', payload: {} })
    await expect(acceptAiProposal(tree.bus, tree.db, odd)).rejects.toThrow('no applier for AI proposals of kind "mystery"')
    await expect(acceptAiProposal(tree.bus, tree.db, 'nope')).rejects.toThrow('unknown AI proposal nope')
    const id = await propose(sexToMale)
    await tree.bus.execute(rejectProposal, { id })
    await expect(tree.bus.execute(acceptProposal, { id })).rejects.toThrow(`AI proposal ${id} is already rejected`)
    expect(await loggedLabels(tree.db)).toEqual(['AI-voorstel afgewezen'])
  })

  it('applies without provenance when the data changed between the check and the command', async () => {
    const id = await propose({ kind: 'field', payload: { table: 'persons', id: 'p1', column: 'sex', before: 'F', value: 'M' } })
    // The check reads 'U' and fails; right after it the person becomes 'F', so the command applies.
    const changingView = {
      async query<T>(sql: string, params?: SqlValue[]): Promise<T[]> {
        const rows = await tree.db.query(sql, params)
        if (sql.startsWith('SELECT * FROM persons')) await tree.db.executeBatch([{ sql: "UPDATE persons SET sex = 'F'", params: [] }])
        return rows as T[]
      },
    }
    expect(await acceptAiProposal(tree.bus, changingView as TreeDb, id)).toEqual({ applied: true, status: 'accepted' })
    expect(await provenanceRows()).toEqual([])
  })
})

describe('rejecting and setting aside', () => {
  it('stores a trimmed reason, or null for blanks', async () => {
    const a = await propose(sexToMale)
    const b = await propose(sexToMale)
    await tree.bus.execute(rejectProposal, { id: a, reason: '  klopt niet ' })
    await tree.bus.execute(rejectProposal, { id: b, reason: '   ' })
    expect((await getAiProposal(tree.db, a))?.reject_reason).toBe('klopt niet')
    expect((await getAiProposal(tree.db, b))?.reject_reason).toBeNull()
  })

  it('makes a todo on the target person, or without person for another target, and stays decidable', async () => {
    const onPerson = await propose(sexToMale)
    const onFact = await propose({ ...sexToMale, targetType: 'fact', targetId: 'f1' })
    const before = await fullDump(tree.db)
    const todo = (await tree.bus.execute(laterProposal, { id: onPerson, text: 'Uitzoeken' })).result
    expect(await tree.db.query('SELECT person_id, text FROM todos WHERE id = ?', [todo])).toEqual([{ person_id: 'p1', text: 'Uitzoeken' }])
    await tree.bus.undo()
    expect(await fullDump(tree.db)).toEqual(before)
    await tree.bus.execute(laterProposal, { id: onFact, text: 'x' })
    expect((await tree.db.query('SELECT person_id FROM todos'))[0].person_id).toBeNull()
    expect(await acceptAiProposal(tree.bus, tree.db, onFact)).toEqual({ applied: true, status: 'accepted' })
  })
})

describe('reading proposals', () => {
  it('lists newest first with filters and counts all six statuses', async () => {
    expect(await countAiProposalsByStatus(tree.db)).toEqual({ open: 0, accepted: 0, edited: 0, rejected: 0, later: 0, stale: 0 })
    const [older] = await createAiProposals(tree.db, null, [sexToMale], new Date('2026-01-01T00:00:00Z'))
    const [newer, other] = await createAiProposals(tree.db, null, [sexToMale, { kind: 'fact', payload: {} }], new Date('2026-02-01T00:00:00Z'))
    await tree.bus.execute(rejectProposal, { id: older })
    expect((await listAiProposals(tree.db, { kind: 'field' })).map((row) => row.id)).toEqual([newer, older])
    expect((await listAiProposals(tree.db, { status: 'open', kind: 'field' })).map((row) => row.id)).toEqual([newer])
    expect((await listAiProposals(tree.db)).map((row) => row.id)).toEqual([other > newer ? other : newer, other > newer ? newer : other, older])
    expect(await countAiProposalsByStatus(tree.db)).toMatchObject({ open: 2, rejected: 1 })
  })
})
