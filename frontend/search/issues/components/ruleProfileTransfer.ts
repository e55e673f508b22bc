// Export and import of the rule settings as a file the user picks.
import { toast } from 'vue-sonner'
import { readFileBytes, writeFileBytes } from '@/files/fileBytes'
import { i18n } from '@/i18n'
import { messageOf } from '@/shell/lib/messageOf'
import { invokePlugin } from '@/shell/platform/channel'
import { errorToast } from '@/shell/toasts'
import type { CheckSettings } from '../../checks/ruleSettings'
import { BadProfileError, parseRuleProfile, ruleProfileFileName, ruleProfileText } from '../ruleProfileFile'

const jsonFilter = [{ name: 'JSON', extensions: ['json'] }]
const baseName = (path: string) => path.split(/[\\/]/).pop() ?? path

function failed(failure: unknown): void {
  const { t } = i18n.global
  errorToast(t('errors.generic', { message: failure instanceof BadProfileError ? t('validation.badProfile') : messageOf(failure) }))
}

export async function exportRuleProfile(settings: CheckSettings): Promise<void> {
  const { t } = i18n.global
  const path = await invokePlugin<string | null>('dialog', 'save', { title: t('validation.export'), defaultPath: ruleProfileFileName, filters: jsonFilter })
  if (typeof path !== 'string') return
  try {
    await writeFileBytes(path, new TextEncoder().encode(ruleProfileText(settings, t('validation.exportName'))))
  } catch (failure) {
    failed(failure)
    return
  }
  toast.success(t('validation.exported', { name: baseName(path) }))
}

/** The settings of a file the user picks, checked whole; null when cancelled or refused (then shown). */
export async function importRuleProfile(): Promise<CheckSettings | null> {
  const { t } = i18n.global
  const path = await invokePlugin<string | null>('dialog', 'open', { title: t('validation.import'), directory: false, multiple: false, filters: jsonFilter })
  if (typeof path !== 'string') return null
  try {
    return parseRuleProfile(new TextDecoder().decode(await readFileBytes(path)))
  } catch (failure) {
    failed(failure)
    return null
  }
}
