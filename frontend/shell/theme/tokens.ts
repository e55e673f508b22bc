// The colour tokens the user may override, their defaults, and the theme shape that
// carries the overrides. The style sheet holds the same defaults; a test keeps them equal.

export const themeTokens = [
  'acc',
  'accS',
  'accInk',
  'bg',
  'panel',
  'sunk',
  'ink',
  'ink2',
  'm',
  'mS',
  'f',
  'fS',
  'u',
  'anc',
  'desc',
  'prob',
  'dbt',
  'unr',
  'ok',
  'err',
  'warn',
] as const

export type ThemeToken = (typeof themeTokens)[number]

export type ThemeVariant = 'light' | 'dark'

/** Overridden tokens only; an absent token shows its default. */
export type ThemeColours = Partial<Record<ThemeToken, string>>

export interface Theme {
  name: string
  light: ThemeColours
  dark: ThemeColours
}

export const defaultTheme: Theme = { name: 'Verdalin', light: {}, dark: {} }

export const defaultThemeColours: Readonly<Record<ThemeVariant, Readonly<Record<ThemeToken, string>>>> = {
  light: {
    acc: '#1f6b50',
    accS: '#e3efe8',
    accInk: '#18573f',
    bg: '#f6f5f2',
    panel: '#ffffff',
    sunk: '#f0eeea',
    ink: '#1c1b18',
    ink2: '#5c5952',
    m: '#5e89b8',
    mS: '#e6eef6',
    f: '#c07487',
    fS: '#f6e8ec',
    u: '#9a958c',
    anc: '#a9733a',
    desc: '#2e8a86',
    prob: '#4c86a8',
    dbt: '#b98327',
    unr: '#c0503f',
    ok: '#2f8a5b',
    err: '#c2453a',
    warn: '#a87713',
  },
  dark: {
    acc: '#5db38d',
    accS: '#274637',
    accInk: '#8fd4b2',
    bg: '#272623',
    panel: '#302f2c',
    sunk: '#211f1d',
    ink: '#ece8e1',
    ink2: '#b5b0a7',
    m: '#7fa6d1',
    mS: '#2b3a49',
    f: '#d693a4',
    fS: '#46323a',
    u: '#9a958c',
    anc: '#cf9858',
    desc: '#5bb7b2',
    prob: '#73a9c8',
    dbt: '#d7a44a',
    unr: '#e07a68',
    ok: '#5db38d',
    err: '#e2705f',
    warn: '#d6a54a',
  },
}

const sixDigitColour = /^#[0-9a-f]{6}$/i

/** Only "#" and six hexadecimal digits count as a colour override. */
export function isThemeColour(value: unknown): value is string {
  return typeof value === 'string' && sixDigitColour.test(value)
}

/** The tokens of `themeTokens` in `source` that hold a valid colour; everything else is dropped. */
export function pickThemeColours(source: unknown): ThemeColours {
  if (!source || typeof source !== 'object') return {}
  const colours: ThemeColours = {}
  for (const token of themeTokens) {
    const value = (source as Record<string, unknown>)[token]
    if (isThemeColour(value)) colours[token] = value
  }
  return colours
}

/** A theme whose maps can be changed without touching the original. */
export function copyTheme(theme: Theme, name = theme.name): Theme {
  return { name, light: { ...theme.light }, dark: { ...theme.dark } }
}
