// Putting the open tree back to a moment of its active branch, as one undoable
// command, with the toast that says how many changes went back.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { useTreeStore } from '@/tree/stores/tree'
import { historyRestoreCommand, type Moment } from '../restore'

/** Whether the command ran; a refusal or failure has been shown already. */
export async function restoreToMoment(moment: Moment): Promise<boolean> {
  const treeStore = useTreeStore()
  if (!treeStore.bus) return false
  const answer = await treeStore.execute(historyRestoreCommand(moment), undefined)
  if (!answer) return false
  toast.success(i18n.global.t('version.restored', { n: answer.result.reverted, label: moment.label }))
  return true
}
