import { describe, expect, it } from 'vitest'
import { parseReleaseNotes } from './releaseNotesText'

describe('parseReleaseNotes', () => {
  it('groups items under known headings and drops those under other headings', () => {
    expect(parseReleaseNotes('## New\n- A\n- **breaking:** B\n## Something else\n- C')).toEqual({
      new: [{ text: 'A' }, { text: 'B', breaking: true }],
      improved: [],
      fixed: [],
    })
  })

  it.each([
    ['breaking: x', { text: 'x', breaking: true }],
    ['**breaking**: x', { text: 'x', breaking: true }],
    ['**BREAKING:** x', { text: 'x', breaking: true }],
    ['breaking x', { text: 'breaking x' }],
    ['breakingly: x', { text: 'breakingly: x' }],
  ])('reads the item %j', (text, expected) => {
    expect(parseReleaseNotes(`### Opgelost\r\n* ${text}`)?.fixed).toEqual([expected])
  })

  it.each([
    ['an item without a heading', '- A'],
    ['a heading that only begins like a known one', '## New features\n- A'],
    ['no text', ''],
  ])('gives nothing for %s', (_, text) => {
    expect(parseReleaseNotes(text)).toBeNull()
  })

  it('takes Dutch headings, one to six hashes and items needing a blank', () => {
    expect(parseReleaseNotes('#Verbeterd\n-A\n- B\n####### Nieuw\n- C')).toEqual({ new: [], improved: [{ text: 'B' }, { text: 'C' }], fixed: [] })
  })
})
