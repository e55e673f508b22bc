// Export and import of the colour theme as a file the user picks.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { fileAccess } from '../contributions/fileAccess'
import { messageOf } from '../lib/messageOf'
import { invokePlugin } from '../platform/channel'
import { parseThemeFile, serializeTheme, themeFileName } from '../theme/themeFile'
import type { Theme } from '../theme/tokens'
import { errorToast } from '../toasts'

const jsonFilter = [{ name: 'JSON', extensions: ['json'] }]

const lastComponent = (path: string) => path.split(/[\\/]/).pop() ?? path

function failed(failure: unknown): void {
  errorToast(i18n.global.t('errors.generic', { message: messageOf(failure) }))
}

/** Saves the theme to a file the user names; a cancelled picker does nothing. */
export async function exportTheme(theme: Theme): Promise<void> {
  const { t } = i18n.global
  const path = await invokePlugin<string | null>('dialog', 'save', {
    title: t('settings.exportTheme'),
    defaultPath: themeFileName,
    filters: jsonFilter,
  })
  if (typeof path !== 'string') return
  try {
    await fileAccess.write(path, new TextEncoder().encode(serializeTheme(theme)))
  } catch (failure) {
    failed(failure)
    return
  }
  toast.success(t('settings.exported', { name: lastComponent(path) }))
}

/**
 * The theme of a file the user picks, or null when the picker is cancelled or the
 * file cannot be read as a theme; the failure has then been shown.
 */
export async function importTheme(): Promise<Theme | null> {
  const { t } = i18n.global
  const path = await invokePlugin<string | null>('dialog', 'open', {
    title: t('settings.importTheme'),
    directory: false,
    multiple: false,
    filters: jsonFilter,
  })
  if (typeof path !== 'string') return null
  try {
    const theme = parseThemeFile(new TextDecoder().decode(await fileAccess.read(path)))
    toast.success(t('settings.imported', { name: theme.name }))
    return theme
  } catch (failure) {
    failed(failure)
    return null
  }
}
