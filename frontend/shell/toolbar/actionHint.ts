// A control's hint for the action it runs: the label, and its shortcut in brackets.
import { i18n } from '@/i18n'
import { shortcutManager } from '../shortcuts/shortcutManager'

export function actionHint(id: string): string {
  const label = i18n.global.t(`actions.${id}`)
  const keys = shortcutManager.label(id)
  return keys === null ? label : `${label} (${keys})`
}
