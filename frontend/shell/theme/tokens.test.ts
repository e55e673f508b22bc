import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { defaultThemeColours, themeTokens, type ThemeVariant } from './tokens'

const css = readFileSync(new URL('./theme.css', import.meta.url), 'utf8')

/** The custom properties of the first block whose selector list contains `selector`. */
function declarations(selector: string): Map<string, string> {
  const start = css.indexOf(selector)
  const block = css.slice(css.indexOf('{', start) + 1, css.indexOf('}', start))
  const found = new Map<string, string>()
  for (const match of block.matchAll(/--([\w-]+):\s*([^;]+);/g)) found.set(match[1], match[2].trim())
  return found
}

describe('the style sheet and the token constants', () => {
  it.each<[ThemeVariant, string]>([
    ['light', "[data-theme='light'] {"],
    ['dark', "[data-theme='dark'] {"],
  ])('define the same %s defaults for every changeable token', (variant, selector) => {
    const sheet = declarations(selector)
    for (const token of themeTokens) expect([token, sheet.get(token)]).toEqual([token, defaultThemeColours[variant][token]])
  })
})
