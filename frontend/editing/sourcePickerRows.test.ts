import { describe, expect, it } from 'vitest'
import { sourcePickerRows, steppedRow } from './sourcePickerRows'

const found = [
  { id: 's1', title: 'BS Geboorte', author: null },
  { id: 's2', title: 'BS Geboorte Dokkum', author: 'Gemeente' },
]

describe('the rows of the source picker', () => {
  it.each([
    ['the exact title in other case', 'bs geboorte', false],
    ['an exact title with blanks around it', '  BS GEBOORTE ', false],
    ['a title that only begins the same', 'BS Geb', true],
    ['a blank text', '   ', false],
  ])('offer a create row for %s: %s', (_case, typed, offered) => {
    const rows = sourcePickerRows(found, typed)
    expect(rows.slice(0, 2).map((row) => row.kind === 'source' && row.source.id)).toEqual(['s1', 's2'])
    expect(rows.some((row) => row.kind === 'create')).toBe(offered)
  })

  it('create from the trimmed text, also when nothing is found', () => {
    expect(sourcePickerRows([], '  Doopboek ')).toEqual([{ kind: 'create', title: 'Doopboek' }])
  })

  it('step the active row without running past either end', () => {
    expect([steppedRow(0, 3, -1), steppedRow(0, 3, 1), steppedRow(2, 3, 1), steppedRow(0, 0, 1)]).toEqual([0, 1, 2, 0])
  })
})
