// What a panel shows on its tab (a count, an alert) and as buttons in its group's header.
import { onUnmounted, reactive, watchEffect, type Component } from 'vue'

export interface PanelAction {
  id: string
  icon: Component
  label: string
  run: () => void
}

export interface PanelBadge {
  count?: string | number
  alert?: number
  actions?: PanelAction[]
}

/** By panel id, only while the panel's component is shown. */
export const panelBadges = reactive(new Map<string, PanelBadge>())

/** The properties a panel component receives from the dock; only the panel's id is read here. */
export interface DockPanelProps {
  params?: { api?: { id: string } }
}

/** Keeps the panel's badge up to date while its component lives; outside the dock it does nothing. */
export function usePanelBadge(props: DockPanelProps, badge: () => PanelBadge): void {
  const id = props.params?.api?.id
  if (!id) return
  const stop = watchEffect(() => panelBadges.set(id, badge()))
  onUnmounted(() => {
    stop()
    panelBadges.delete(id)
  })
}
