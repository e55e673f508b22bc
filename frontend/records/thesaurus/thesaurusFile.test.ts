import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import { readThesaurusFile, thesaurusFileMaxMegabytes, thesaurusFileText, ThesaurusFileError } from './thesaurusFile'

function refusal(text: string): { key: string; shown: string } {
  try {
    readThesaurusFile(text)
  } catch (error) {
    if (!(error instanceof ThesaurusFileError)) throw error
    return { key: error.messageKey, shown: i18n.global.t(error.messageKey, error.values, { locale: 'nl' }) }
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
    ['not JSON', 'given,Jan,Johannes', 'thesaurus.notJson', 'Dit bestand is geen JSON'],
    ['a list', '[["Jan", "Johannes"]]', 'thesaurus.bad', 'Dit is geen thesaurusbestand'],
    ['a text', '"Jan"', 'thesaurus.bad', 'Dit is geen thesaurusbestand'],
    ['null', 'null', 'thesaurus.bad', 'Dit is geen thesaurusbestand'],
    ['an object without a kind', '{"names": [["Jan"]]}', 'thesaurus.bad', 'Dit is geen thesaurusbestand'],
    ['a kind that is no list', '{"given": {"Jan": "Johannes"}}', 'thesaurus.bad', 'Dit is geen thesaurusbestand'],
    ['a group that is no list', '{"surname": [["Visser"], "Fisser"]}', 'thesaurus.badGroup', 'Groep 2 onder "surname" is geen lijst van spellingen'],
    ['a number among the spellings', '{"given": [["Jan", 1]]}', 'thesaurus.badGroup', 'Groep 1 onder "given" is geen lijst van spellingen'],
    ['null among the spellings', '{"place": [["Sneek", null]]}', 'thesaurus.badGroup', 'Groep 1 onder "place" is geen lijst van spellingen'],
    ['an object among the spellings', '{"given": [[{"name": "Jan"}]]}', 'thesaurus.badGroup', 'Groep 1 onder "given" is geen lijst van spellingen'],
  ])('refuses %s', (_case, text, key, shown) => {
    expect(refusal(text)).toEqual({ key, shown })
  })

  it('refuses a file too big to be a thesaurus before reading it', () => {
    const text = `{"given": [["${'a'.repeat(thesaurusFileMaxMegabytes * 1024 * 1024)}"]]}`
    expect(refusal(text)).toEqual({ key: 'thesaurus.tooBig', shown: `Dit thesaurusbestand is groter dan ${thesaurusFileMaxMegabytes} MB` })
  })
})
