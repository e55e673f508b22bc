import { readFileSync } from 'node:fs'
import { Color } from '@maplibre/maplibre-gl-style-spec'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { readMapColours } from './mapColours'

function withVariables(variables: Record<string, string>) {
  vi.stubGlobal('document', { documentElement: {} })
  vi.stubGlobal('getComputedStyle', () => ({ getPropertyValue: (name: string) => variables[name] ?? '' }))
}

/** The custom properties of one theme block of the program's style sheet. */
function themeVariables(theme: 'light' | 'dark'): Record<string, string> {
  const sheet = readFileSync(new URL('../../../shell/theme/theme.css', import.meta.url), 'utf8')
  const block = new RegExp(`\\[data-theme='${theme}'\\]\\s*\\{([^}]*)\\}`).exec(sheet)![1]
  return Object.fromEntries([...block.matchAll(/(--[\w-]+):\s*([^;]+);/g)].map(([, name, value]) => [name, ` ${value}`]))
}

describe('readMapColours', () => {
  afterEach(() => {
    vi.unstubAllGlobals()
  })

  it('reads each colour from its theme variable', () => {
    const names = ['--sunk', '--panel', '--line2', '--ink3', '--ink2', '--acc', '--anc', '--err', '--info', '--ok', '--dbt', '--ink', '--f', '--desc', '--unr', '--m']
    withVariables(Object.fromEntries(names.map((name) => [name, ` ${name.slice(2)} `])))
    expect(readMapColours()).toEqual({
      water: 'sunk',
      land: 'panel',
      border: 'line2',
      label: 'ink3',
      ink: 'ink2',
      marker: 'acc',
      markerInk: 'panel',
      selected: 'anc',
      measure: 'err',
      halo: 'panel',
      heat: ['info', 'ok', 'dbt', 'err'],
      categories: { birth: 'ok', marriage: 'f', migration: 'info', death: 'ink2', burial: 'anc', other: 'dbt' },
      tracks: ['info', 'f', 'anc', 'desc', 'unr', 'm', 'dbt', 'acc'],
      flow: 'acc',
    })
  })

  it('falls back where a variable is empty', () => {
    withVariables({})
    const grey = '#888888'
    expect(readMapColours()).toEqual({
      water: '#f0eeea',
      land: '#ffffff',
      border: 'rgba(28, 26, 22, 0.16)',
      label: grey,
      ink: grey,
      marker: '#1f6b50',
      markerInk: '#ffffff',
      selected: grey,
      measure: '#c2453a',
      halo: '#ffffff',
      heat: [grey, grey, grey, grey],
      categories: { birth: grey, marriage: grey, migration: grey, death: grey, burial: grey, other: grey },
      tracks: Array(8).fill(grey),
      flow: '#1f6b50',
    })
  })

  it.each(['light', 'dark'] as const)('gives colours that MapLibre can draw in the %s theme', (theme) => {
    withVariables(themeVariables(theme))
    const colours = readMapColours()
    const all = [...Object.values(colours).flat(), ...Object.values(colours.categories)].filter((value): value is string => typeof value === 'string')
    expect(all.length).toBeGreaterThan(20)
    for (const value of all) expect(Color.parse(value), value).toBeInstanceOf(Color)
    expect(colours.land).toBe(themeVariables(theme)['--panel'].trim())
  })
})
