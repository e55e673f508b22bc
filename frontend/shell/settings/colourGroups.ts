import type { ThemeToken } from '../theme/tokens'

/** The rows of the colour editor; together they hold every changeable token once. */
export const colourGroups: readonly { id: string; tokens: readonly ThemeToken[] }[] = [
  { id: 'accent', tokens: ['acc', 'accS', 'accInk'] },
  { id: 'people', tokens: ['m', 'mS', 'f', 'fS', 'u'] },
  { id: 'lines', tokens: ['anc', 'desc'] },
  { id: 'certainty', tokens: ['prob', 'dbt', 'unr'] },
  { id: 'surface', tokens: ['bg', 'panel', 'sunk'] },
  { id: 'text', tokens: ['ink', 'ink2'] },
  { id: 'status', tokens: ['ok', 'err', 'warn'] },
]
