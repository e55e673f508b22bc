// Saving writes nothing itself: every command commits as it runs. It waits for the
// edit in the focused field, the command bus and the writes, and says how that went.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { reportUnsettled, settleWrites } from './settleWrites'

export async function saveTree(): Promise<void> {
  if (!reportUnsettled(await settleWrites())) toast.success(i18n.global.t('save.done'))
}
