import { describe, expect, it } from 'vitest'
import { fullDateWidth, qualifiedDateSamples } from './fullDateWidth'

describe('the width of full dates in the person list', () => {
  it.each([
    ['nl', ['ca. 28-12-1888', 'vóór 28-12-1888', 'na dec 1888', 'vóór mrt 1888']],
    ['en', ['about 28-12-1888', 'before 28-12-1888', 'after sep 1888', 'about jan 1888']],
  ] as const)('measures the dates with the common qualifier words of %s', (language, expected) => {
    const samples = qualifiedDateSamples(language)
    for (const text of expected) expect(samples).toContain(text)
    expect(samples).toHaveLength(3 * 13)
  })

  it.each([
    ['keeps the standard width while the widest date leaves room in it', 83, 92],
    ['widens to the widest date and its padding once the standard is too narrow', 83.2, 93],
    ['widens as far as the language needs', 120, 129],
  ])('%s', (_, widest, width) => {
    const measure = (text: string) => (text === 'before 28-12-1888' ? widest : 10)
    expect(fullDateWidth(measure, 'en')).toBe(width)
  })
})
