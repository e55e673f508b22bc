import { describe, expect, it } from 'vitest'
import { downloadPercent, sizeText } from './packSizes'

describe('pack sizes and download shares', () => {
  it.each([
    [828_533_027, 'en', '829 MB'],
    [3_537_982_374, 'en', '3.5 GB'],
    [3_537_982_374, 'nl', '3,5 GB'],
    [29_445_400, 'en', '29 MB'],
    [400_000, 'en', '1 MB'],
    [999_999_999, 'en', '1,000 MB'],
    [1_000_000_000, 'en', '1.0 GB'],
  ])('%i bytes in %s read %s', (bytes, locale, text) => {
    expect(sizeText(bytes, locale)).toBe(text)
  })

  it.each([
    [{ done: 0, total: 0 }, 0],
    [{ done: 5, total: 0 }, 0],
    [{ done: 1, total: 3 }, 33],
    [{ done: 5, total: 4 }, 100],
  ])('%o is %i %', (progress, percent) => {
    expect(downloadPercent(progress)).toBe(percent)
  })
})
