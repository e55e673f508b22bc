// Theme files: the colour overrides as JSON, to share a look between computers.
import { pickThemeColours, type Theme } from './tokens'

export const themeFileName = 'thema.json'
const fallbackThemeName = 'Thema'

export function parseThemeFile(text: string): Theme {
  const parsed: unknown = JSON.parse(text)
  const file = parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : null
  if (!file || (!file.light && !file.dark)) throw new Error('not a theme file')
  const name = typeof file.name === 'string' && file.name.trim() !== '' ? file.name.trim() : fallbackThemeName
  return { name, light: pickThemeColours(file.light), dark: pickThemeColours(file.dark) }
}

export function serializeTheme(theme: Theme): string {
  return JSON.stringify({ name: theme.name, light: theme.light, dark: theme.dark }, null, 2)
}
