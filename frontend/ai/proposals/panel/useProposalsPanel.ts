// What the proposals panel shows and does: the proposals of the chosen status with the
// counts per status, read again after every change of the tree, and the decisions on
// one proposal. Refused and failed decisions are shown by the tree store.
import { computed, ref } from 'vue'
import { i18n } from '@/i18n'
import { useTreeQuery } from '@/shell/queries/useTreeQuery'
import type { TreeDb } from '@/tree/TreeDb'
import { useTreeStore } from '@/tree/stores/tree'
import { laterProposal, rejectProposal } from '../commands'
import { aiProposalStatuses, countAiProposalsByStatus, listAiProposals, type AiProposalRow, type AiProposalStatus } from '../proposalRows'
import { acceptProposalShown } from './acceptProposalShown'
import { proposalKindView } from './proposalKindViews'

export type ProposalFilterChoice = AiProposalStatus | 'all'

/** The filter buttons in their order. */
export const proposalFilterChoices: readonly ProposalFilterChoice[] = ['all', ...aiProposalStatuses]

export interface ProposalsView {
  proposals: AiProposalRow[]
  counts: Record<AiProposalStatus, number>
}

const noCounts = Object.fromEntries(aiProposalStatuses.map((status) => [status, 0])) as Record<AiProposalStatus, number>

export async function loadProposalsView(db: Pick<TreeDb, 'query'>, filter: ProposalFilterChoice): Promise<ProposalsView> {
  const [proposals, counts] = await Promise.all([listAiProposals(db, filter === 'all' ? {} : { status: filter }), countAiProposalsByStatus(db)])
  return { proposals, counts }
}

/** Which decisions a proposal still offers: set-aside proposals can be accepted or rejected, not set aside again. */
export function decisionsOf(status: AiProposalStatus): { accept: boolean; reject: boolean; later: boolean } {
  const decidable = status === 'open' || status === 'later'
  return { accept: decidable, reject: decidable, later: status === 'open' }
}

export function proposalKindLabel(kind: string): string {
  const { t, te } = i18n.global
  const key = `ai.kinds.${kind}`
  return te(key) ? t(key) : kind
}

export function useProposalsPanel() {
  const treeStore = useTreeStore()
  const filter = ref<ProposalFilterChoice>('open')
  /** The proposal whose reject form is open; one at a time. */
  const rejectingId = ref<string | null>(null)
  const reason = ref('')

  const { data, reload } = useTreeQuery((db) => loadProposalsView(db, filter.value), { proposals: [], counts: noCounts }, [filter])
  const proposals = computed(() => data.value.proposals)
  const counts = computed(() => data.value.counts)

  async function accept(proposal: AiProposalRow): Promise<void> {
    if (proposalKindView(proposal.kind).acceptInstead?.(proposal)) return
    await acceptProposalShown(proposal.id)
  }

  function toggleReject(id: string): void {
    rejectingId.value = rejectingId.value === id ? null : id
    reason.value = ''
  }

  async function confirmReject(): Promise<void> {
    const id = rejectingId.value
    if (id === null) return
    await treeStore.execute(rejectProposal, { id, reason: reason.value })
    rejectingId.value = null
    reason.value = ''
  }

  async function later(proposal: AiProposalRow): Promise<void> {
    const text = proposal.explanation?.trim() || proposalKindLabel(proposal.kind)
    await treeStore.execute(laterProposal, { id: proposal.id, text })
  }

  return { filter, proposals, counts, rejectingId, reason, reload, accept, toggleReject, confirmReject, later }
}
