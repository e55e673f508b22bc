// The user's interface preferences for this computer: their shape, defaults, and how a
// stored object is read back over the defaults.
import { copyTheme, defaultTheme, type Theme } from '../theme/tokens'
import type { ColourMode } from '../theme/applyTheme'
import type { StylePreset } from './presets'

export const prefsStorageKey = 'verdalin.prefs.v1'

export const colourModes = ['system', 'light', 'dark'] as const
export const fontChoices = ['geist', 'system', 'serif', 'mono'] as const
export const densities = ['compact', 'normal', 'comfortable'] as const
export type FontChoice = (typeof fontChoices)[number]
export type Density = (typeof densities)[number]

export const cardTabIds = ['person', 'marriage', 'sources', 'media', 'notes', 'religion', 'misc', 'history'] as const
export type CardTabId = (typeof cardTabIds)[number]

/** An earlier default order; a stored list equal to it gets the current default. */
export const legacyCardTabOrder = 'person,facts,religion,marriage,sources,media,notes,misc,history'

export const toolbarItemIds = [
  'nav.back',
  'nav.reference',
  'nav.forward',
  'person.new',
  'person.delete',
  'relatives',
  'workspaces',
  'search',
  'reports',
  'branch',
  'save',
  'theme',
] as const
export type ToolbarItemId = (typeof toolbarItemIds)[number]

export const defaultToolbarOrder: readonly ToolbarItemId[] = toolbarItemIds.slice(0, 5)

/** A docking layout as the dock writes it; only the dock reads inside it. */
export type DockLayoutJson = unknown

export interface SavedLayout {
  id: string
  name: string
  json: DockLayoutJson
}

export interface CardPrefs {
  tabs: string[]
  hidden: string[]
  showAge: boolean
  showPortrait: boolean
  showKekule: boolean
}

export interface Preferences {
  language: string
  mode: ColourMode
  theme: Theme
  font: FontChoice
  fontSize: number
  zoom: number
  listScale: number
  density: Density
  layouts: SavedLayout[]
  lastLayout: DockLayoutJson | null
  workspace: string
  workspaceLayouts: Record<string, DockLayoutJson>
  card: CardPrefs
  toolbar: { order: string[]; hidden: string[] }
  shortcuts: { profile: string; overrides: Record<string, string> }
  preset: string | null
  customPresets: StylePreset[]
}

export function defaultPrefs(): Preferences {
  return {
    language: 'nl',
    mode: 'system',
    theme: copyTheme(defaultTheme),
    font: 'geist',
    fontSize: 16,
    zoom: 1,
    listScale: 1,
    density: 'normal',
    layouts: [],
    lastLayout: null,
    workspace: 'invoeren',
    workspaceLayouts: {},
    card: { tabs: [...cardTabIds], hidden: [], showAge: true, showPortrait: true, showKekule: true },
    toolbar: { order: [...defaultToolbarOrder], hidden: [] },
    shortcuts: { profile: 'aldfaer', overrides: {} },
    preset: null,
    customPresets: [],
  }
}

const isCardTab = (id: string) => (cardTabIds as readonly string[]).includes(id)

function readCard(stored: Partial<CardPrefs>, defaults: CardPrefs): CardPrefs {
  const card = { ...defaults, ...stored }
  // A stored list that is no list fails the whole load (filter and join throw).
  if (stored.tabs !== undefined) {
    card.tabs = stored.tabs.join(',') === legacyCardTabOrder ? [...cardTabIds] : stored.tabs.filter(isCardTab)
  }
  if (stored.hidden !== undefined) card.hidden = stored.hidden.filter(isCardTab)
  return card
}

function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return (allowed as readonly unknown[]).includes(value) ? (value as T) : fallback
}

const isMap = (value: unknown): value is Record<string, string> =>
  typeof value === 'object' && value !== null && !Array.isArray(value)

// Values outside the listed ones (an edited file, a later version) read as the default,
// so every reader can rely on the listed values and on both colour maps.
function readTheme(stored: Partial<Theme> | undefined, defaults: Theme): Theme {
  const theme = { ...defaults, ...stored }
  return { ...theme, light: isMap(theme.light) ? theme.light : {}, dark: isMap(theme.dark) ? theme.dark : {} }
}

/** The stored text merged over the defaults; anything unreadable gives the defaults. */
export function readPrefs(text: string | null): Preferences {
  const defaults = defaultPrefs()
  if (!text) return defaults
  try {
    const stored = JSON.parse(text) as Partial<Preferences>
    return {
      ...defaults,
      ...stored,
      mode: oneOf(stored.mode, colourModes, defaults.mode),
      font: oneOf(stored.font, fontChoices, defaults.font),
      density: oneOf(stored.density, densities, defaults.density),
      theme: readTheme(stored.theme, defaults.theme),
      card: readCard(stored.card ?? {}, defaults.card),
      toolbar: { ...defaults.toolbar, ...stored.toolbar },
      shortcuts: { ...defaults.shortcuts, ...stored.shortcuts },
    }
  } catch {
    return defaults
  }
}

export function loadPrefs(storage: Pick<Storage, 'getItem'> = localStorage): Preferences {
  try {
    return readPrefs(storage.getItem(prefsStorageKey))
  } catch {
    return defaultPrefs()
  }
}
