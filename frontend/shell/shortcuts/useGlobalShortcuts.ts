// The window-wide key handler of the frame: a key bound to an enabled action runs it.
import { onMounted, onUnmounted } from 'vue'
import { useActions } from '../actions/useActions'
import { shortcutManager } from './shortcutManager'

/** Inside a text field these keys undo and redo the typing, not the tree. */
const fieldOwnKeys = new Set(['edit.undo', 'edit.redo', 'edit.redoAlt'])

function isTextField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName)
}

/** The action a key event runs, or null when the web view keeps the key. */
export function actionForKey(event: KeyboardEvent): string | null {
  const { actions, isEnabled } = useActions()
  const ids = shortcutManager.actionsFor(event).filter((id) => actions.has(id))
  const inField = isTextField(event.target)
  return ids.find((id) => isEnabled(id) && !(inField && fieldOwnKeys.has(id))) ?? null
}

export function useGlobalShortcuts(): void {
  const { run } = useActions()
  function onKeyDown(event: KeyboardEvent): void {
    const id = actionForKey(event)
    if (id === null) return
    event.preventDefault()
    run(id)
  }
  onMounted(() => window.addEventListener('keydown', onKeyDown))
  onUnmounted(() => window.removeEventListener('keydown', onKeyDown))
}
