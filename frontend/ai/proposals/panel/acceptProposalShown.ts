// Accepting from a view: the user learns when nothing was applied because the target
// changed, and sees why a refused or failed accept did nothing.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { messageOf } from '@/shell/lib/messageOf'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import { acceptAiProposal } from '../acceptAiProposal'

/** True when the proposal was applied. */
export async function acceptProposalShown(id: string, edited?: unknown): Promise<boolean> {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const db = treeStore.tree?.db
  const bus = treeStore.bus
  if (!db || !bus) return false
  try {
    const answer = await acceptAiProposal(bus, db, id, edited)
    if (!answer.applied) toast.info(t('ai.proposalStale'))
    return answer.applied
  } catch (failure) {
    if (!treeStore.blocked(failure)) errorToast(t('errors.generic', { message: messageOf(failure) }))
    return false
  }
}
