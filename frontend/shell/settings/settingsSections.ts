// The pages of the settings window in navigation order. The room that owns a page makes
// it appear by contributing it; until then the page is not offered.
import { IdCard, Keyboard, LayoutDashboard, Map, MessageSquare, Palette, PanelTop, Sparkles, Users } from 'lucide-vue-next'
import type { Component } from 'vue'
import { orderedRegistry } from '../contributions/orderedRegistry'

/** Loads a page; its label is `settings.sections.<id>`. */
export type SettingsPage = () => Promise<Component | { default: Component }>

export interface SettingsSection {
  id: string
  icon: Component
  page: SettingsPage
}

const sectionIcons: ReadonlyArray<readonly [string, Component]> = [
  ['appearance', Palette],
  ['layout', LayoutDashboard],
  ['card', IdCard],
  ['toolbar', PanelTop],
  ['map', Map],
  ['shortcuts', Keyboard],
  ['feedback', MessageSquare],
  ['ai', Sparkles],
  ['hub', Users],
]

export const settingsPages = orderedRegistry<SettingsPage>('settings pages', sectionIcons.map(([id]) => id))

settingsPages.contribute('appearance', () => import('./AppearanceSection.vue'), 'shell')
settingsPages.contribute('layout', () => import('./LayoutSection.vue'), 'shell')
settingsPages.contribute('toolbar', () => import('./ToolbarSection.vue'), 'shell')
settingsPages.contribute('shortcuts', () => import('./ShortcutsSection.vue'), 'shell')

/** The pages that can be shown now, in order. */
export function builtSettingsSections(): SettingsSection[] {
  return sectionIcons.flatMap(([id, icon]) => {
    const page = settingsPages.get(id)
    return page ? [{ id, icon, page }] : []
  })
}

/** True for the id of a page that can be shown; every other request is ignored. */
export function isShownSection(id: string): boolean {
  return builtSettingsSections().some((section) => section.id === id)
}

export const firstSection = 'appearance'
