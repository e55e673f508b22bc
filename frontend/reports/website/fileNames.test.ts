// The two kinds of generated file name: surname slugs and person page names.
import { describe, expect, it } from 'vitest'
import { personPageNames } from './pageNames'
import { distinctSlugs, slugify } from './slugify'

describe('surname slugs', () => {
  it.each([
    ['de Vries', 'de-vries'],
    ['Müller', 'muller'],
    ['MULLER', 'muller'],
    ['  Ó’Brien--Smith ', 'o-brien-smith'],
    ['Παπαδόπουλος', 'x'],
    ['../../.bashrc', 'bashrc'],
    ['', 'x'],
    ['van 2de', 'van-2de'],
  ])('%j gives %j', (text, slug) => expect(slugify(text)).toBe(slug))

  it('numbers the later of two groups that fold to one slug, past a slug already taken', () => {
    expect([...distinctSlugs(['muller', 'Müller 2', 'Müller']).values()]).toEqual(['muller', 'muller-2', 'muller-3'])
  })
})

describe('person page names', () => {
  it('keeps a plain id and numbers an id that is a path, too long, or equal to an earlier one but for case', () => {
    const long = 'a'.repeat(65)
    const names = personPageNames(['I0001', '../../.bashrc', 'i0001', long, 'a'.repeat(64), '_1', 'p-1_x', 'é'])
    expect([...names.values()]).toEqual(['I0001', '_1', '_2', '_3', 'a'.repeat(64), '_4', 'p-1_x', '_5'])
  })
})
