// Waiting for everything the user gave to reach the tree file: the edit in the focused
// field, the commands still queued on the bus and the database writes under way.
import { i18n } from '@/i18n'
import { flushTimeout, saving } from '../contributions/saving'
import { errorToast } from '../toasts'

const textFieldSelector = 'input, textarea, select, [contenteditable]'

const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0))

/** Gives "timeout", the message of a failed write, or null when everything is written. */
export async function settleWrites(): Promise<string | null> {
  const focused = document.activeElement
  // A field that commits its edit on losing the focus queues that edit first.
  if (focused instanceof HTMLElement && focused.matches(textFieldSelector)) {
    focused.blur()
    await nextTurn()
  }
  return saving.settle()
}

/** Shows a write that did not end well; true when there was one. */
export function reportUnsettled(answer: string | null): boolean {
  if (answer === null) return false
  const { t } = i18n.global
  errorToast(answer === flushTimeout ? t('save.timeout') : t('save.failed', { message: answer }))
  return true
}
