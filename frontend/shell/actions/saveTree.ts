// Saving writes nothing itself: every command commits as it runs. It waits for the
// edit in the focused field, the command bus and the writes, and says how that went.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { flushTimeout, useSaveStore } from '@/tree/stores/save'
import { useTreeStore } from '@/tree/stores/tree'
import { errorToast } from '../toasts'

const textFieldSelector = 'input, textarea, select, [contenteditable]'

const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0))

export async function saveTree(): Promise<void> {
  const { t } = i18n.global
  const focused = document.activeElement
  // A field that commits its edit on losing the focus queues that edit first.
  if (focused instanceof HTMLElement && focused.matches(textFieldSelector)) {
    focused.blur()
    await nextTurn()
  }
  await useTreeStore().bus?.idle()
  const answer = await useSaveStore().flush()
  if (answer === flushTimeout) errorToast(t('save.timeout'))
  else if (answer !== null) errorToast(t('save.failed', { message: answer }))
  else toast.success(t('save.done'))
}
