// The one restore confirmation a panel may have open: which item asks, and the
// count of changes it announces, taken when the user first asks and kept as shown.
import { ref } from 'vue'
import { useTreeStore } from '@/tree/stores/tree'
import { countChangesAfter, type Moment } from '../restore'
import { useVersionStore } from '../stores/version'

export function useRestoreConfirmation() {
  const treeStore = useTreeStore()
  const version = useVersionStore()
  const confirming = ref<string | null>(null)
  const count = ref(0)

  /** Opens the item's confirmation, closing any other. */
  async function ask(key: string, moment: Moment): Promise<void> {
    const db = treeStore.tree?.db
    if (!db) return
    const counted = await countChangesAfter(db, moment.last_seq, moment.branch_id)
    count.value = counted
    confirming.value = key
  }

  function cancel(): void {
    confirming.value = null
  }

  function confirm(moment: Moment): void {
    confirming.value = null
    void version.restoreSnapshot(moment)
  }

  return { confirming, count, ask, cancel, confirm }
}
