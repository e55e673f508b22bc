import { describe, expect, it } from 'vitest'
import { searchRecord } from '../testing/archiveAnswers'
import { resultDateText, resultPersonsText, takeOverName, yearField } from './archiveResultText'

describe('texts of a search result', () => {
  it.each([
    [{ year: 1849, month: 3, day: 7 }, '07-03-1849'],
    [{ year: 1849, month: 11 }, '11-1849'],
    [{ year: 1849 }, '1849'],
    [null, ''],
  ])('shows the date %j as %j', (date, text) => {
    expect(resultDateText(date)).toBe(text)
  })

  it('lists persons with their roles in parentheses', () => {
    expect(resultPersonsText([{ name: 'Jan', role: 'Kind' }, { name: 'Anna', role: null }, { name: 'Piet', role: '' }])).toBe('Jan (Kind); Anna; Piet')
  })

  it.each([
    ['', null],
    ['  ', null],
    ['0', null],
    [0, null],
    ['abc', null],
    [' 1850 ', 1850],
    [1850, 1850],
  ])('reads the year field %j as %j', (text, year) => {
    expect(yearField(text)).toBe(year)
  })

  it('takes over under the searched name, else the first name the list showed', () => {
    const searched = searchRecord({ persons: [{ name: 'J. Visser', role: 'Dopeling' }] })
    const full = searchRecord({ persons: [{ name: 'Anna de Vries', role: 'Getuige' }, { name: 'Jan Visser', role: 'Kind' }], full: true })
    expect(takeOverName(full, searched, '  jan VISSER ')).toBe('Jan Visser')
    expect(takeOverName(full, searched, 'Klaas Bos')).toBe('J. Visser')
    expect(takeOverName(full, searchRecord({ persons: [] }), 'Klaas Bos')).toBe('')
  })
})
