import { describe, expect, it } from 'vitest'
import { parseTranscriptDate } from './transcriptDate'
import { canTranscribe, formatTranscript, parseTranscript, transcriptLinesFromAnswer, yearOfDate } from './transcriptText'

describe('transcript text', () => {
  it.each([
    ['1850-03-02', 1850],
    ['-044', -44],
    ['850', 850],
    ['85', null],
    ['ca. 1850', null],
    [null, null],
  ])('takes the year of %s as %s', (value, year) => {
    expect(yearOfDate(value)).toBe(year)
  })

  it.each([
    ['image/png', true],
    ['image/tiff', true],
    ['application/pdf', false],
    ['', false],
    [null, false],
  ])('can transcribe %s: %s', (type, can) => {
    expect(canTranscribe(type)).toBe(can)
  })

  it('reads the answer lines, folding wrapped lines and taking a mark as uncertainty', () => {
    const lines = transcriptLinesFromAnswer({
      lines: [
        { text: '  ', uncertain: false },
        { text: 'Op heden den 3 maart\n   1833 ', uncertain: false },
        { text: 'compareerde Hendrik [?]  ', uncertain: false },
        { text: 'Jan  de Vries', uncertain: true },
        { text: '', uncertain: false },
      ],
    })
    expect(lines).toEqual([
      { text: 'Op heden den 3 maart 1833', uncertain: false },
      { text: 'compareerde Hendrik', uncertain: true },
      { text: 'Jan  de Vries', uncertain: true },
    ])
  })

  it.each([[{}], [{ lines: 'x' }], [{ lines: [{ text: 'a' }, { uncertain: true }] }], [null]])('refuses the answer %j', (answer) => {
    expect(transcriptLinesFromAnswer(answer)).toBeNull()
  })

  it('writes the Dutch header and marks, and parses its own text back', () => {
    const lines = [
      { text: 'Anno 1833', uncertain: false },
      { text: 'Jan [...] Vries', uncertain: true },
    ]
    const text = formatTranscript(lines, { model: 'claude-sonnet-5-5', date: new Date('2026-12-14T23:30:00Z') })
    expect(text).toBe(
      'Transcriptie door Claude Sonnet 5.5 op 14 december 2026; hulpmiddel, geen bron. Onzekere regels eindigen op [?].\n\nAnno 1833\nJan [...] Vries [?]',
    )
    expect(formatTranscript(lines, { model: 'codex', date: new Date('2026-01-01T00:00:00Z') })).toMatch(/^Transcriptie door codex op 1 januari 2026;/)
    expect(parseTranscript(text.replace(/\n/g, '\r\n'))).toEqual({ header: text.split('\n')[0], lines })
    expect(parseTranscript('Anno 1833  \r\n\rregel [?]')).toEqual({
      header: null,
      lines: [
        { text: 'Anno 1833', uncertain: false },
        { text: '', uncertain: false },
        { text: 'regel', uncertain: true },
      ],
    })
  })
})

describe('partial dates of a transcript', () => {
  it.each([
    ['1833', { year: 1833 }],
    [' 1833-03 ', { year: 1833, month: 3 }],
    ['1900-02-28', { year: 1900, month: 2, day: 28 }],
    ['2000-02-29', { year: 2000, month: 2, day: 29 }],
    ['1900-02-29', null],
    ['800', { year: 800 }],
    ['799', null],
    ['2100', { year: 2100 }],
    ['2101', null],
    ['1833-00', null],
    ['1833-13', null],
    ['1833-3', null],
    ['1833-04-31', null],
    ['1833-04-00', null],
    ['ca. 1833', null],
  ])('reads %j as %j', (text, date) => {
    expect(parseTranscriptDate(text)).toEqual(date)
  })
})
