import { describe, expect, it } from 'vitest'
import { parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from '../import'
import { addCopySource, copyDate, copyNoteText } from './copyText'

describe('the copy source', () => {
  it('is cited by every copied person and stands once before the trailer', () => {
    const text = '0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Jan /Post/\r\n0 @I2@ INDI \r\n0 @F1@ FAM\r\n0 TRLR\r\n'
    const title = copyNoteText({ giver: 'Piet de Vries', date: copyDate(new Date('2026-03-04T23:59:00Z')) })
    expect(title).toBe('overgenomen uit gedeelde boom van Piet de Vries, 2026-03-04')
    const copied = addCopySource(text, title)
    expect(copied.split('\n')).toEqual([
      '0 HEAD', '0 @I1@ INDI', '1 SOUR @S_KOPIE@', '1 NAME Jan /Post/', '0 @I2@ INDI ', '1 SOUR @S_KOPIE@', '0 @F1@ FAM',
      '0 @S_KOPIE@ SOUR', `1 TITL ${title}`, '0 TRLR', '',
    ])
    const model = mapGedcomToRows(parseGedcomLines(copied))
    expect(model.rows.sources.map((source) => source.title)).toEqual([title])
    expect(model.rows.citations).toHaveLength(2)
  })
})
