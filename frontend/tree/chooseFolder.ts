// The window shell's folder picker.
import { invokePlugin } from '@/shell/platform/channel'

/** The chosen folder, or null when the user cancels. */
export async function chooseFolder(title: string): Promise<string | null> {
  const chosen = await invokePlugin<string | null>('dialog', 'open', { directory: true, multiple: false, title })
  return typeof chosen === 'string' ? chosen : null
}
