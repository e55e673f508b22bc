// The pages of the settings window in navigation order. A subsystem makes its page
// appear by giving its entry a `page`; until then the page is not offered.
import { IdCard, Keyboard, LayoutDashboard, Map, MessageSquare, Palette, PanelTop, Sparkles, Users } from 'lucide-vue-next'
import type { Component } from 'vue'

export interface SettingsSection {
  id: string
  icon: Component
  /** Loads the page; the label is `settings.sections.<id>`. */
  page?: () => Promise<Component | { default: Component }>
}

export const settingsSections: readonly SettingsSection[] = [
  { id: 'appearance', icon: Palette, page: () => import('./AppearanceSection.vue') },
  { id: 'layout', icon: LayoutDashboard, page: () => import('./LayoutSection.vue') },
  { id: 'card', icon: IdCard },
  { id: 'toolbar', icon: PanelTop, page: () => import('./ToolbarSection.vue') },
  { id: 'map', icon: Map },
  { id: 'shortcuts', icon: Keyboard, page: () => import('./ShortcutsSection.vue') },
  { id: 'feedback', icon: MessageSquare },
  { id: 'ai', icon: Sparkles, page: () => import('@/ai/settings/AiSection.vue') },
  { id: 'hub', icon: Users },
]

/** The pages that can be shown now, in order. */
export function builtSettingsSections(): SettingsSection[] {
  return settingsSections.filter((section) => section.page !== undefined)
}

/** True for the id of a page that can be shown; every other request is ignored. */
export function isShownSection(id: string): boolean {
  return builtSettingsSections().some((section) => section.id === id)
}

export const firstSection = 'appearance'
