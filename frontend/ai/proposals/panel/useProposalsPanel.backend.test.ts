// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, type EffectScope } from 'vue'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useUiStore } from '@/shell/stores/ui'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { createAiProposals, getAiProposal, type AiProposalDraft } from '..'
import '../../duplicates'
import { useProposalsPanel } from './useProposalsPanel'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let scope: EffectScope

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Visser')).toBe(true)
  await insertRows(treeStore.tree!.db, [
    ['persons', [{ id: 'j1', sex: 'U' }, { id: 'j2', sex: 'M' }]],
    ['names', [{ id: 'n1', person_id: 'j1', given: 'Jan', surname: 'Visser', is_primary: 1 }, { id: 'n2', person_id: 'j2', given: 'Jan', surname: 'Visser', is_primary: 1 }]],
  ])
  scope = effectScope()
})
afterEach(async () => {
  scope.stop()
  vi.restoreAllMocks()
  await treeStore.close()
})

const sexToMale: AiProposalDraft = {
  kind: 'field',
  targetType: 'person',
  targetId: 'j1',
  payload: { table: 'persons', id: 'j1', column: 'sex', before: 'U', value: 'M' },
  explanation: 'Vader van drie zonen.',
}
const duplicateDraft = (action: 'merge' | 'notSame'): AiProposalDraft => ({
  kind: 'duplicate',
  targetType: 'person',
  targetId: 'j2',
  payload: { keepId: 'j2', dropId: 'j1', verdict: action === 'merge' ? 'same' : 'different', action, ...(action === 'merge' ? { choices: { sex: 'keep' } } : {}) },
  evidence: { score: 80, reasons: [], decisiveFacts: ['geboren 1850'] },
  confidence: 0.9,
})

async function propose(...drafts: AiProposalDraft[]): Promise<string[]> {
  return createAiProposals(treeStore.tree!.db, null, drafts)
}

/** The panel's logic as a mounted panel has it, once its first load is in. */
async function openPanel() {
  const panel = scope.run(() => useProposalsPanel())!
  await panel.reload()
  return panel
}

const statusOf = async (id: string) => (await getAiProposal(treeStore.tree!.db, id))?.status

describe('the proposals panel', () => {
  it('lists the open proposals by default with six counts, follows the filter and reloads after a decision and its undo', async () => {
    const [field, different] = await propose(sexToMale, duplicateDraft('notSame'))
    const panel = await openPanel()
    expect(panel.proposals.value.map((row) => row.id).sort()).toEqual([field, different].sort())
    expect(panel.counts.value).toEqual({ open: 2, accepted: 0, edited: 0, rejected: 0, later: 0, stale: 0 })

    await panel.accept(panel.proposals.value.find((row) => row.id === different)!)
    await expect.poll(() => panel.counts.value).toMatchObject({ open: 1, accepted: 1 })
    expect(panel.proposals.value.map((row) => row.id)).toEqual([field])

    panel.filter.value = 'accepted'
    await expect.poll(() => panel.proposals.value.map((row) => row.id)).toEqual([different])
    panel.filter.value = 'all'
    await expect.poll(() => panel.proposals.value).toHaveLength(2)

    await treeStore.bus!.undo()
    await expect.poll(() => panel.counts.value).toMatchObject({ open: 2, accepted: 0 })
    expect(await treeStore.tree!.db.query('SELECT * FROM not_duplicates')).toEqual([])
  })

  it('hands a merge verdict to the merge dialog instead of accepting it', async () => {
    const [id] = await propose(duplicateDraft('merge'))
    const panel = await openPanel()
    await panel.accept(panel.proposals.value[0])
    expect(useUiStore().mergeRequest).toEqual({ a: 'j2', b: 'j1', proposalId: id, choices: { sex: 'keep' } })
    expect(await statusOf(id)).toBe('open')
  })

  it('shows an error for a verdict whose payload cannot be read, and leaves it open', async () => {
    const failure = vi.spyOn(toast, 'error').mockImplementation(() => 0)
    const [id] = await propose(duplicateDraft('merge'))
    await treeStore.tree!.db.executeBatch([{ sql: "UPDATE ai_proposals SET payload_json = '{\"keepId\":'", params: [] }])
    const panel = await openPanel()
    await panel.accept(panel.proposals.value[0])
    expect(useUiStore().mergeRequest).toBeNull()
    expect(failure).toHaveBeenCalledWith(expect.stringMatching(/^Er ging iets mis: .*JSON/), expect.anything())
    expect(await statusOf(id)).toBe('open')
  })

  it('tells the user when accepting found the target changed', async () => {
    const info = vi.spyOn(toast, 'info').mockImplementation(() => 0)
    const [id] = await propose(sexToMale)
    await treeStore.tree!.db.executeBatch([{ sql: "UPDATE persons SET sex = 'F' WHERE id = 'j1'", params: [] }])
    const panel = await openPanel()
    await panel.accept(panel.proposals.value[0])
    expect(info).toHaveBeenCalledWith('Het voorstel is verouderd: het doel is intussen gewijzigd of verwijderd. Er is niets toegepast.')
    expect(await statusOf(id)).toBe('stale')
  })

  it('keeps one reject form open at a time, stores a trimmed reason and a blank one as none', async () => {
    const [first, second] = await propose(sexToMale, { ...sexToMale, explanation: undefined })
    const panel = await openPanel()
    panel.toggleReject(first)
    panel.reason.value = 'half'
    panel.toggleReject(second)
    expect(panel.rejectingId.value).toBe(second)
    expect(panel.reason.value).toBe('')
    panel.reason.value = '  niet zijn vader  '
    await panel.confirmReject()
    expect(panel.rejectingId.value).toBeNull()
    expect(panel.reason.value).toBe('')
    panel.toggleReject(first)
    panel.reason.value = '   '
    await panel.confirmReject()
    const reasons = await treeStore.tree!.db.query('SELECT id, status, reject_reason FROM ai_proposals ORDER BY id')
    expect(reasons).toEqual(
      [
        { id: first, status: 'rejected', reject_reason: null },
        { id: second, status: 'rejected', reject_reason: 'niet zijn vader' },
      ].sort((a, b) => a.id.localeCompare(b.id)),
    )
  })

  it.each([
    ['its explanation', sexToMale, 'Vader van drie zonen.', 'j1'],
    ['the kind label when it has no explanation', { ...sexToMale, explanation: undefined }, 'Veld', 'j1'],
    ['the kind id for a kind without label, and no person for a fact target', { kind: 'someday', targetType: 'fact', targetId: 'f1', payload: {} }, 'someday', null],
  ])('sets a proposal aside with a todo of %s', async (_case, draft, text, personId) => {
    const [id] = await propose(draft)
    const panel = await openPanel()
    await panel.later(panel.proposals.value[0])
    expect(await treeStore.tree!.db.query('SELECT text, person_id FROM todos')).toEqual([{ text, person_id: personId }])
    expect(await statusOf(id)).toBe('later')
  })

  it('shows the already-decided error and the tree store message of a refused write, and changes nothing', async () => {
    const failure = vi.spyOn(toast, 'error').mockImplementation(() => 0)
    const info = vi.spyOn(toast, 'info').mockImplementation(() => 0)
    const [id] = await propose(sexToMale)
    const panel = await openPanel()
    const shown = panel.proposals.value[0]
    await treeStore.tree!.db.executeBatch([{ sql: "UPDATE ai_proposals SET status = 'rejected'", params: [] }])
    await panel.accept(shown)
    expect(failure).toHaveBeenCalledWith(`Er ging iets mis: AI proposal ${id} is already rejected`, expect.anything())

    await treeStore.tree!.db.executeBatch([{ sql: "UPDATE ai_proposals SET status = 'open'", params: [] }])
    treeStore.writeBlock = 'De stamboom wordt bijgewerkt.'
    await nextTick()
    await panel.accept(shown)
    await panel.later(shown)
    expect(info.mock.calls.filter(([message]) => message === 'De stamboom wordt bijgewerkt.')).toHaveLength(2)
    expect(await statusOf(id)).toBe('open')
    expect(await treeStore.tree!.db.query('SELECT sex FROM persons WHERE id = ?', ['j1'])).toEqual([{ sex: 'U' }])
  })
})
