import { isThemeColour, themeTokens, type Theme, type ThemeVariant } from './tokens'

export type ColourMode = 'system' | ThemeVariant

export function resolveVariant(mode: ColourMode, systemDark: boolean): ThemeVariant {
  if (mode === 'system') return systemDark ? 'dark' : 'light'
  return mode
}

/**
 * Switches the root to the variant and puts that variant's overrides inline, where
 * they win over the style sheet. Overrides of the other variant stay in the theme.
 */
export function applyTheme(
  theme: Theme,
  mode: ColourMode,
  systemDark: boolean,
  root: HTMLElement = document.documentElement,
): ThemeVariant {
  const variant = resolveVariant(mode, systemDark)
  root.setAttribute('data-theme', variant)
  for (const token of themeTokens) root.style.removeProperty(`--${token}`)
  const colours = theme[variant] as Record<string, unknown> | undefined
  for (const token of themeTokens) {
    const value = colours?.[token]
    if (isThemeColour(value)) root.style.setProperty(`--${token}`, value)
  }
  return variant
}
