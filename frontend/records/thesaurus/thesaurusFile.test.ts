import { describe, expect, it } from 'vitest'
import { maxThesaurusSpellings } from './thesaurusData'
import { readThesaurusFile, thesaurusFileMaxMegabytes, thesaurusFileText, ThesaurusFileError } from './thesaurusFile'

function refusal(text: string): { key: string; fault: string; message: string } {
  try {
    readThesaurusFile(text)
  } catch (error) {
    if (!(error instanceof ThesaurusFileError)) throw error
    return { key: error.messageKey, fault: error.fault, message: error.message }
  }
  throw new Error('the file was accepted')
}

describe('the thesaurus file', () => {
  it('reads back what it writes, indented by two blanks', () => {
    const data = { given: [['Johannes', 'Jan', 'Hans']], surname: [], place: [['Sneek', 'Snits']] }
    const text = thesaurusFileText(data)
    expect(text.split('\n')[1]).toBe('  "given": [')
    expect(readThesaurusFile(text)).toEqual(data)
    expect(readThesaurusFile('{"place": [["Sneek", " Snits "]], "note": "extra members are passed over"}')).toMatchObject({
      place: [['Sneek', ' Snits ']],
    })
  })

  it.each([
    ['not JSON', 'given,Jan,Johannes', 'notJson', 'not JSON'],
    ['a list', '[["Jan", "Johannes"]]', 'notThesaurus', 'thesaurus data must be an object'],
    ['a text', '"Jan"', 'notThesaurus', 'thesaurus data must be an object'],
    ['null', 'null', 'notThesaurus', 'thesaurus data must be an object'],
    ['an object without a kind', '{"names": [["Jan"]]}', 'notThesaurus', 'no given, surname or place list'],
    ['a kind that is no list', '{"given": {"Jan": "Johannes"}}', 'notThesaurus', 'thesaurus given must be a list of groups'],
    ['a group that is no list', '{"surname": [["Visser"], "Fisser"]}', 'badGroup', 'thesaurus surname group 2 must be a list of texts'],
    ['a number among the spellings', '{"given": [["Jan", 1]]}', 'badGroup', 'thesaurus given group 1 must be a list of texts'],
    ['null among the spellings', '{"place": [["Sneek", null]]}', 'badGroup', 'thesaurus place group 1 must be a list of texts'],
    ['an object among the spellings', '{"given": [[{"name": "Jan"}]]}', 'badGroup', 'thesaurus given group 1 must be a list of texts'],
  ])('refuses %s with "this is not a thesaurus file"', (_case, text, fault, detail) => {
    expect(refusal(text)).toEqual({ key: 'thesaurus.bad', fault, message: `not a thesaurus file: ${detail}` })
  })

  it('refuses a file too big to be a thesaurus before reading it', () => {
    const text = `{"given": [["${'a'.repeat(thesaurusFileMaxMegabytes * 1024 * 1024)}"]]}`
    expect(refusal(text)).toMatchObject({ key: 'thesaurus.bad', fault: 'tooBig' })
  })

  it('refuses more spellings than one import can take, counted over all kinds', () => {
    const half = Array.from({ length: maxThesaurusSpellings / 2 }, (_, i) => [`N${i}`])
    expect(readThesaurusFile(JSON.stringify({ given: half, place: half }))).toMatchObject({ given: half })
    expect(refusal(JSON.stringify({ given: half, place: [...half, ['Snits']] }))).toEqual({
      key: 'thesaurus.bad',
      fault: 'tooBig',
      message: `not a thesaurus file: thesaurus holds more than ${maxThesaurusSpellings} spellings`,
    })
  })
})
