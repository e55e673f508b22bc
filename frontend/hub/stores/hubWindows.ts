// Which hub windows are open: the hub dialog with its mode, the sync window, the hubs
// window and the two share dialogs. Actions and views open them through the sync store.
import { ref } from 'vue'

export type HubDialogMode = 'add' | 'login' | 'open'

export function hubWindows() {
  const linkDialog = ref<HubDialogMode | null>(null)
  const linkHubId = ref<string | null>(null)
  const windowOpen = ref(false)
  const hubsWindow = ref(false)
  const shareWindow = ref(false)
  const sharedWindow = ref(false)

  function openHubDialog(mode: HubDialogMode, hubId: string | null = null): void {
    linkHubId.value = hubId
    linkDialog.value = mode
  }

  return { linkDialog, linkHubId, windowOpen, hubsWindow, shareWindow, sharedWindow, openHubDialog }
}
