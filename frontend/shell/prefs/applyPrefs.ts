import { applyTheme } from '../theme/applyTheme'
import type { FontChoice, Preferences } from './preferences'

export const fontStacks: Readonly<Record<FontChoice, string>> = {
  geist: "'Geist', system-ui, sans-serif",
  system: 'system-ui, -apple-system, "Segoe UI", sans-serif',
  serif: 'Georgia, "Times New Roman", serif',
  mono: "'Geist Mono', ui-monospace, monospace",
}

export type LookPrefs = Pick<Preferences, 'mode' | 'theme' | 'font' | 'fontSize' | 'zoom' | 'listScale' | 'density'>

/** Puts the look on the root: colours, font, base text size (the rem), zoom, list size, density. */
export function applyPrefs(look: LookPrefs, systemDark: boolean, root: HTMLElement = document.documentElement): void {
  applyTheme(look.theme, look.mode, systemDark, root)
  root.style.setProperty('--font-ui', fontStacks[look.font])
  root.style.fontSize = `${look.fontSize}px`
  root.style.setProperty('zoom', String(look.zoom))
  root.style.setProperty('--list-scale', String(look.listScale))
  root.setAttribute('data-density', look.density)
}
