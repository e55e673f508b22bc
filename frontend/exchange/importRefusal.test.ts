import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import type { SupportedLanguage } from '@/i18n/languages'
import { analyseImportFile, findGedzipMainFile } from './analysis'
import { ImportRefusal, importFailureText } from './importRefusal'

const bytes = (text: string) => new TextEncoder().encode(text)
const deepGramps = `<?xml version="1.0"?><database xmlns="http://gramps-project.org/xml/1.7.1/">${'<a>'.repeat(150)}${'</a>'.repeat(150)}</database>`

function refusalOf(read: () => unknown): ImportRefusal {
  try {
    read()
  } catch (failure) {
    if (failure instanceof ImportRefusal) return failure
    throw failure
  }
  throw new Error('the file was read')
}

describe('a refused import file', () => {
  it.each<[string, () => unknown, SupportedLanguage, string]>([
    ['nested too deeply, in Dutch', () => analyseImportFile(bytes(deepGramps)), 'nl', 'Dit XML-bestand is te diep genest om in te lezen'],
    ['nested too deeply, in English', () => analyseImportFile(bytes(deepGramps)), 'en', 'This XML file is nested too deeply to be read'],
    ['nested too deeply, in Frisian', () => analyseImportFile(bytes(deepGramps)), 'fy', 'Dizze XML-triem is te djip nêst om yn te lêzen'],
    ['of broken XML, without the reader\'s English', () => analyseImportFile(bytes('<?xml version="1.0"?><database xmlns="http://gramps-project.org/xml/1.7.1/"><people><!-- niet gesloten</database>')), 'nl', 'Dit XML-bestand is niet te lezen'],
    ['that is no GEDCOM, in English', () => analyseImportFile(bytes('Hello')), 'en', 'This file does not look like a GEDCOM file (no HEAD record found)'],
    ['with several GEDCOM files in an archive, in English', () => findGedzipMainFile(['a.ged', 'b.ged']), 'en', 'This archive holds several GEDCOM files and no gedcom.ged: a.ged, b.ged'],
  ])('is told %s', (_case, read, language, text) => {
    const t = (key: string, values: Record<string, string>) => i18n.global.t(key, values, { locale: language })
    expect(importFailureText(refusalOf(read), t)).toBe(text)
  })

  it('any other failure is told by its own message', () => {
    expect(importFailureText(new Error('disk full'), (key) => key)).toBe('disk full')
  })
})
