import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import type { SupportedLanguage } from '@/i18n/languages'
import { analyseGedzip } from '../analysis'
import { gedcomxToGedcomTree } from '../convert/gedcomx'
import { grampsToGedcomTree } from '../convert/gramps'
import type { ImportWarning } from '../import'
import { runSteps } from '@/shell/lib/pacer'
import { mapLines } from '../testing/mapText'
import { warningText } from './warningText'

const textIn = (language: SupportedLanguage, warning: ImportWarning) =>
  warningText(
    warning,
    { t: (key, values) => i18n.global.t(key, values, { locale: language }), te: (key) => i18n.global.te(key, language) },
    language,
  )

// The warnings as the readers make them: one file with a problem of every kind the mapping knows.
const mapped = mapLines(
  '0 HEAD', '1 GEDC', '2 VERS 5.5.1',
  '0 @I1@ INDI', '1 NOTE @N9@', '1 SOUR @S9@', '1 OBJE @M9@', '1 FAMC @F9@', 'rommel',
  '0 @I1@ INDI',
  '0 @I2@ INDI',
  '0 @I3@ INDI',
  '0 @F1@ FAM', '1 HUSB @I7@', '1 WIFE @I3@', '1 CHIL @I8@', '1 CHIL @I2@', '1 CHIL @I2@',
  '0 @S1@ SOUR', '0 @M1@ OBJE', '0 TRLR',
).warnings
const archived = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1', '0 @I1@ INDI', '1 OBJE', '2 FILE weg.jpg', '0 TRLR'].join('\n')
const gedzip = runSteps(analyseGedzip(new TextEncoder().encode(archived), ['gedcom.ged', 'los.txt'], 'gedcom.ged')).preview.warnings
const gramps = grampsToGedcomTree(
  `<?xml version="1.0"?><database xmlns="http://gramps-project.org/xml/1.7.1/">
    <people><person handle="p1" id="I1"><gender>X</gender><citationref hlink="c1"/></person></people>
    <citations><citation handle="c1"><confidence>4</confidence><sourceref hlink="s1"/></citation></citations>
    <sources><source handle="s1" id="S1"><stitle>Doopboek</stitle></source></sources></database>`,
).warnings
const gedcomx = gedcomxToGedcomTree({
  persons: [{ id: 'a', gender: { type: 'http://gedcomx.org/Intersex' }, facts: [{ type: 'http://gedcomx.org/Birth', date: { formal: '+1850/P10Y' } }] }],
}).warnings
const committed: ImportWarning = { code: 'media-missing', message: 'Bestand niet gevonden: fotos/weg.jpg', line: 6, values: { path: 'fotos/weg.jpg' } }

const produced = [...mapped, ...gedzip, ...gramps, ...gedcomx, committed]
const byText = (key: string) => produced.find((warning) => (warning.textKey ?? warning.code) === key)!

describe('an import warning in the interface language', () => {
  it('comes from readers that raise every kind the table names', () => {
    expect(produced.map((warning) => warning.textKey ?? warning.code).sort()).toEqual(
      [
        'malformed-line', 'duplicate-xref', 'missing-note', 'missing-source', 'missing-media', 'missing-family', 'missing-person',
        'missing-child', 'duplicate-parent-link', 'source-no-title', 'media-no-file', 'gedzip-media-missing', 'gedzip-unused-files',
        'gramps-confidence', 'gramps-gender', 'gedcomx-date', 'gedcomx-gender', 'media-missing',
      ].sort(),
    )
  })

  it.each<[string, string, string]>([
    ['malformed-line', 'Line 9 is not a valid GEDCOM line and was skipped', 'Rigel 9 is gjin jildige GEDCOM-rigel en is oerslein'],
    ['duplicate-xref', 'The record @I1@ occurs more than once; references go to the first and the other was read on its own', 'It record @I1@ komt mear as ien kear foar; ferwizings geane nei it earste en it oare is apart ynlêzen'],
    ['missing-note', 'Note @N9@ does not exist', 'Notysje @N9@ bestiet net'],
    ['missing-source', 'Source @S9@ does not exist', 'Boarne @S9@ bestiet net'],
    ['missing-media', 'Media file @M9@ does not exist', 'Mediatriem @M9@ bestiet net'],
    ['missing-family', '1 reference(s) to a family that does not exist (FAMC or FAMS) were skipped', '1 ferwizing(s) nei in gesin dat net bestiet (FAMC of FAMS) binne oerslein'],
    ['missing-person', 'Person @I7@ does not exist', 'Persoan @I7@ bestiet net'],
    ['missing-child', 'Child @I8@ does not exist', 'Bern @I8@ bestiet net'],
    ['duplicate-parent-link', 'A child is listed twice with the same parent', 'In bern stiet twa kear by deselde âlder'],
    ['source-no-title', 'A source has no title', 'In boarne hat gjin titel'],
    ['media-no-file', 'A media record has no file name', 'In mediarecord hat gjin triemnamme'],
    ['gedzip-media-missing', 'Media file is not in the archive: weg.jpg', 'Mediatriem stiet net yn it argyf: weg.jpg'],
    ['gedzip-unused-files', '1 file(s) in the archive are named nowhere and not imported: los.txt', '1 triem(men) yn it argyf wurde nearne neamd en net ymportearre: los.txt'],
    ['gramps-confidence', '1 source(s) with confidence "very high" were taken over as "high" (3)', '1 boarne(n) mei wissichheid "hiel heech" binne as "heech" (3) oernommen'],
    ['gramps-gender', '1 person(s) with another gender were read as "unknown"; the original is kept', '1 persoan(en) mei in oar geslacht binne as "ûnbekend" ynlêzen; it orizjineel bliuwt bewarre'],
    ['gedcomx-date', '1 date(s) from GEDCOM X were taken over as text', '1 datum(s) út GEDCOM X binne as tekst oernommen'],
    ['gedcomx-gender', '1 person(s) with another gender were read as "unknown"; the original is kept', '1 persoan(en) mei in oar geslacht binne as "ûnbekend" ynlêzen; it orizjineel bliuwt bewarre'],
    ['media-missing', 'File not found: fotos/weg.jpg', 'Triem net fûn: fotos/weg.jpg'],
  ])('%s reads as the reader wrote it in Dutch, and in English and Frisian with its values', (key, english, frisian) => {
    const warning = byText(key)
    expect([textIn('nl', warning), textIn('en', warning), textIn('fy', warning)]).toEqual([warning.message, english, frisian])
  })

  it.each<[string, string, Record<string, number>, string]>([
    ['line-too-deep', 'Regel 4 ligt dieper dan niveau 255 en is overgeslagen', { level: 255 }, 'Line 4 lies deeper than level 255 and was skipped'],
    ['line-too-long', 'Regel 5 is langer dan 1048576 tekens en is overgeslagen', { length: 1 << 20 }, 'Line 5 is longer than 1,048,576 characters and was skipped'],
    ['gramps-event-role', '2 rol(len) bij een gebeurtenis zonder hoofdpersoon of gezin zijn als onbekende gegevens bewaard', { count: 2 }, '2 role(s) in an event without a principal or family were kept as unknown data'],
    ['gedcomx-empty', '4683 record(s) zonder gegevens zijn overgeslagen', { count: 4683 }, '4,683 record(s) without data were skipped'],
  ])('%s groups its amounts in the language\'s style but not its line number', (code, message, values, english) => {
    const line = code.startsWith('line-') ? Number(message.split(' ')[1]) : undefined
    expect(textIn('en', { code, message, line, values })).toBe(english)
  })

  it('a code the catalogue does not know keeps its Dutch message in every language', () => {
    const warning: ImportWarning = { code: 'something-new', message: 'Iets nieuws op regel 3', line: 3, values: { count: 1 } }
    expect(['nl', 'en', 'fy'].map((language) => textIn(language as SupportedLanguage, warning))).toEqual(Array(3).fill(warning.message))
  })

  it('the text of its own replaces the code\'s: a missing child is not a missing person', () => {
    const child = byText('missing-child')
    expect(child.code).toBe('missing-person')
    expect(textIn('en', { ...child, textKey: undefined })).toBe('Person @I8@ does not exist')
  })
})
