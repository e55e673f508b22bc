// The colours of fan sectors: by branch (the four grandparents), by sex or by how
// complete a person's data is, fading outwards. On screen they are the theme's colour
// properties; in files the fixed colours below.
import type { ChartCard } from '../cards/cardTemplate'
import { generationOf } from '../kekule'

export const fanColourModes = ['branch', 'sex', 'completeness'] as const
export type FanColourMode = (typeof fanColourModes)[number]

export const fanFileColours = {
  panel: '#ffffff',
  accS: '#e3efe8',
  m: '#5e89b8',
  f: '#c07487',
  u: '#9a958c',
  anc: '#a9733a',
  desc: '#2e8a86',
  ok: '#2f8a5b',
  dbt: '#b98327',
  unr: '#c0503f',
} as const
export type FanColourToken = keyof typeof fanFileColours

/** The token at pct % over a base: the underlay over the panel colour, or the panel colour itself. */
export interface FanColourMix {
  token: FanColourToken
  pct: number
  under?: { token: FanColourToken; pct: number }
}

export type DataCompleteness = 'ok' | 'partial' | 'none'

/** The grandparents' tokens, which their lines keep outwards. */
const branchTokens: Record<number, FanColourToken> = { 4: 'm', 5: 'desc', 6: 'anc', 7: 'f' }
export const fanBranchLegend: readonly { kekule: number; token: FanColourToken }[] = [4, 5, 6, 7].map((kekule) => ({ kekule, token: branchTokens[kekule]! }))

const sexTokens = { M: 'm', F: 'f', U: 'u' } as const
const completenessTokens = { ok: 'ok', partial: 'dbt', none: 'unr' } as const

export function dataCompleteness(card: ChartCard): DataCompleteness {
  if (card.hasSource && card.birth.kind === 'exact' && card.birth.date.day !== undefined) return 'ok'
  const known = [card.birth, card.baptism, card.death, card.burial].some((date) => date.kind !== 'none')
  return known ? 'partial' : 'none'
}

export function fanColourToken(k: number, mode: FanColourMode, card: ChartCard | undefined): FanColourMix {
  if (k === 1) return { token: 'accS', pct: 100 }
  const g = generationOf(k)
  const p = Math.max(19, 48 - 5 * g)
  if (mode === 'sex') return { token: sexTokens[card?.sex ?? (k % 2 === 0 ? 'M' : 'F')], pct: p - 6 }
  if (mode === 'completeness') return { token: completenessTokens[card ? dataCompleteness(card) : 'none'], pct: p - 4 }
  if (k === 2) return { token: 'm', pct: 34, under: { token: 'desc', pct: 30 } }
  if (k === 3) return { token: 'f', pct: 34, under: { token: 'anc', pct: 30 } }
  return { token: branchTokens[Math.floor(k / 2 ** (g - 2))]!, pct: p }
}

const channels = (hex: string) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16))

/** Colour a at p % over colour b, both "#" and six hexadecimal digits. */
export function mixHex(a: string, p: number, b: string): string {
  const [ca, cb] = [channels(a), channels(b)]
  return `#${ca.map((value, i) => Math.round((value * p + cb[i]! * (100 - p)) / 100).toString(16).padStart(2, '0')).join('')}`
}

export function fanFill(mix: FanColourMix): string {
  const base = mix.under ? mixHex(fanFileColours[mix.under.token], mix.under.pct, fanFileColours.panel) : fanFileColours.panel
  return mixHex(fanFileColours[mix.token], mix.pct, base)
}

/** The same mix in the theme's colours, for the screen. */
export function fanCssFill(mix: FanColourMix): string {
  if (mix.pct === 100) return `var(--${mix.token})`
  const base = mix.under ? `color-mix(in srgb, var(--${mix.under.token}) ${mix.under.pct}%, var(--panel))` : 'var(--panel)'
  return `color-mix(in srgb, var(--${mix.token}) ${mix.pct}%, ${base})`
}
