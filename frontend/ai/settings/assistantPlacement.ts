// Where the help assistant shows once its form is chosen: as a window it opens in the
// workspace at once and the bubble's card folds; as a bubble its window leaves the
// workspace.
import { dockHandle, openPanel } from '@/shell/workspace/dockHandle'
import type { AssistantMode } from '../stores/aiPrefs'
import { useAssistantStore } from '../stores/assistant'

export const assistantPanelId = 'assistant'

export function showAssistantAs(mode: AssistantMode): void {
  if (mode === 'panel') {
    useAssistantStore().open = false
    openPanel(assistantPanelId)
  } else dockHandle.value?.getPanel(assistantPanelId)?.api.close()
}
