import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { usePrefsStore } from './prefs'
import { nextRequest, type RequestSignal } from './requestSignal'

/** One entry of a context menu: a command, or a separator line. */
export type ContextMenuItem =
  | { label: string; run: () => void; disabled?: boolean; danger?: boolean; separator?: never }
  | { separator: unknown }

export interface PointerPosition {
  clientX: number
  clientY: number
  preventDefault?: () => void
}

export type LinkRole = 'father' | 'mother' | 'partner' | 'child'

export interface MergeRequest {
  a: string
  b: string
  proposalId?: string
  choices?: Record<string, unknown>
}

/** The workspace that shows the map. */
const mapWorkspace = 'kaart'

/** Transient interface state: how views ask each other to open things. Nothing here is saved. */
export const useUiStore = defineStore('ui', () => {
  const prefsStore = usePrefsStore()
  const theme = computed(() => prefsStore.resolved)

  function toggleTheme(): void {
    prefsStore.prefs.mode = theme.value === 'light' ? 'dark' : 'light'
    prefsStore.prefs.preset = null
  }

  const showListSignal = ref(0)
  function showPersonList(): void {
    showListSignal.value++
  }

  const workspaceRequest = ref<RequestSignal<{ name: string; main?: boolean }> | null>(null)
  function showWorkspace(name: string, extra: { main?: boolean } = {}): void {
    workspaceRequest.value = nextRequest(workspaceRequest.value, { name, ...extra })
  }

  const newTreeDialogOpen = ref(false)
  const renameDialogOpen = ref(false)
  const finderOpen = ref(false)
  const focusNameFor = ref<string | null>(null)
  const deletePersonId = ref<string | null>(null)
  const paletteOpen = ref(false)
  const shortcutsOpen = ref(false)
  const aboutOpen = ref(false)
  const importOpen = ref(false)
  const copyToTreeOpen = ref(false)
  const mergeRequest = ref<MergeRequest | null>(null)

  const cardTabRequest = ref<RequestSignal<{ tab: string }> | null>(null)
  function showCardTab(tab: string): void {
    cardTabRequest.value = nextRequest(cardTabRequest.value, { tab })
  }

  const settingsRequest = ref<RequestSignal<{ section: string }> | null>(null)
  function showSettings(section: string): void {
    settingsRequest.value = nextRequest(settingsRequest.value, { section })
  }
  const settingsSection = ref('appearance')

  const exportOpen = ref(false)
  /** The group the export dialog is to start with; the dialog takes it and clears it. */
  const exportGroupRequest = ref<RequestSignal<{ groupId: string }> | null>(null)
  function exportGroup(groupId: string): void {
    exportGroupRequest.value = nextRequest(exportGroupRequest.value, { groupId })
    exportOpen.value = true
  }

  const contextMenu = ref<{ x: number; y: number; items: ContextMenuItem[] } | null>(null)
  function openMenu(event: PointerPosition, items: ContextMenuItem[]): void {
    // Keeps the web view's own context menu closed.
    event.preventDefault?.()
    contextMenu.value = { x: event.clientX, y: event.clientY, items }
  }

  const linkRequest = ref<{ role: LinkRole; relationshipId?: string } | null>(null)
  const editRelationshipId = ref<string | null>(null)

  const mapFocusRequest = ref<RequestSignal<{ placeId: string }> | null>(null)
  function showOnMap(placeId: string): void {
    mapFocusRequest.value = nextRequest(mapFocusRequest.value, { placeId })
    showWorkspace(mapWorkspace)
  }

  const globeRequest = ref(0)
  function showGlobe(): void {
    globeRequest.value++
    showWorkspace(mapWorkspace)
  }

  const placesRequest = ref<RequestSignal<{ kind: 'select' | 'bulk'; placeId: string | null }> | null>(null)
  function requestPlaces(kind: 'select' | 'bulk', placeId: string | null): void {
    placesRequest.value = nextRequest(placesRequest.value, { kind, placeId })
  }

  return {
    theme,
    toggleTheme,
    showListSignal,
    showPersonList,
    workspaceRequest,
    showWorkspace,
    newTreeDialogOpen,
    renameDialogOpen,
    finderOpen,
    focusNameFor,
    deletePersonId,
    paletteOpen,
    shortcutsOpen,
    aboutOpen,
    importOpen,
    copyToTreeOpen,
    mergeRequest,
    cardTabRequest,
    showCardTab,
    settingsRequest,
    showSettings,
    settingsSection,
    exportOpen,
    exportGroupRequest,
    exportGroup,
    contextMenu,
    openMenu,
    linkRequest,
    editRelationshipId,
    mapFocusRequest,
    showOnMap,
    globeRequest,
    showGlobe,
    placesRequest,
    requestPlaces,
  }
})
