// The four CSV tables of a small tree: their files, columns, rows and quoting, what the
// privacy filter leaves of a living person in each display, hostile ids and texts, and
// reads that do not grow with the number of persons.
import { beforeEach, describe, expect, it } from 'vitest'
import { publishTables } from '../index'
import type { PublishResult } from '../publish/publishResult'
import { countingDb, useSceneTree } from '../testing/backendScene'
import { readCsv } from '../testing/outputChecks'
import { settingsWith } from '../testing/reportPersons'
import { TreeScene } from '../testing/treeScene'
import type { ReportSettings } from '../settings/reportSettings'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')

const hostileId = '../../.bashrc'
const formulaId = '=HYPERLINK("http://x";"y")'
const hostileNote = 'Regel één; "twee"\r\n=SUM(A1:A9)'

/** Jan and Anna, a married couple long dead; Geheim, alive, witness at Jan's work and Jan's later partner. */
function smallTree(): TreeScene {
  return new TreeScene()
    .place('fr', 'Friesland')
    .place('sneek', 'Sneek', 'fr')
    .place('lwd', 'Leeuwarden', 'fr')
    .person('jan', { sex: 'M', given: 'Jan', prefix: 'de', surname: 'Vries', born: '1850-03-12', bornIn: 'sneek', died: 1920 })
    .fact('jan-o', 'jan', 'OCCU', { date: 1875, place: 'sneek', description: 'smid', certainty: 2 })
    .witness('jan-o', { name: 'Piet Vrij' })
    .witness('jan-o', { personId: 'geheim' }, 'collega')
    .note('person', 'jan', 'Smid in Sneek.')
    .note('fact', 'jan-o', 'Bij zijn vader in de leer.')
    .note('person', 'jan', 'Jan was smid. [F1]', 'ai:story')
    .person('anna', { sex: 'F', given: 'Anna', surname: 'Smit', born: 1852, died: 1930 })
    .couple('r-ja', 'jan', 'anna', { married: 1875, place: 'lwd' })
    .witness('r-ja-m', { name: 'Klaas Getuige' })
    .person('geheim', { sex: 'F', given: 'Geheimina', surname: 'Levendig', born: '1990-07-14', bornIn: 'lwd' })
    .fact('geheim-o', 'geheim', 'OCCU', { description: 'bakster', date: 2015 })
    .note('person', 'geheim', 'Woont in Harlingen.')
    .couple('r-jg', 'jan', 'geheim', { married: 2016, sortOrder: 1 })
    .witness('r-jg-m', { name: 'Sietske Zichtbaar' })
}

const tables = (result: PublishResult) => Object.fromEntries(result.files.map((file) => [file.path, readCsv(file.content.slice(1))]))

const privacy = (display: ReportSettings['privacy']['display'], enabled = true): Partial<ReportSettings> => ({ privacy: { enabled, livingWithinYears: 110, deceasedWithinYears: 0, display } })

describe('the CSV tables', () => {
  beforeEach(() => smallTree().write(tree.db()))

  it.each([
    ['nl', ['Id', 'Achternaam', 'Voornamen', 'Geslacht', 'Geboren', 'Geboorteplaats', 'Overleden'], ['Persoon', 'Feit', 'Datum', 'Plaats', 'Omschrijving', 'Zekerheid'], ['Getuige (rol)', 'Bij persoon', 'Feit', 'Datum'], ['Persoon', 'Bij', 'Tekst']],
    ['en', ['Id', 'Surname', 'Given names', 'Sex', 'Born', 'Birth place', 'Died'], ['Person', 'Fact', 'Date', 'Place', 'Description', 'Certainty'], ['Witness (role)', 'For person', 'Fact', 'Date'], ['Person', 'About', 'Text']],
  ])('are four UTF-8 files with a byte-order mark, ";" and CR LF, headed in the locale (%s)', async (locale, persons, facts, witnesses, notes) => {
    const result = await publishTables(tree.db(), settingsWith({ locale, ...privacy('label') }), now)
    expect(result.files.map((file) => file.path)).toEqual(['personen.csv', 'feiten.csv', 'getuigen.csv', 'notities.csv'])
    expect(result.media).toEqual([])
    for (const file of result.files) {
      expect([...file.content.slice(0, 2)].map((char) => char === '\uFEFF')).toEqual([true, false])
      expect(file.content.endsWith('\r\n')).toBe(true)
    }
    expect(Object.values(tables(result)).map((rows) => rows[0])).toEqual([persons, facts, witnesses, notes])
  })

  it('list every fully shown person, fact, witness and note, by list name, in the settings date style', async () => {
    const result = await publishTables(tree.db(), settingsWith(privacy('label')), now)
    const { 'personen.csv': persons, 'feiten.csv': facts, 'getuigen.csv': witnesses, 'notities.csv': notes } = tables(result)
    expect(persons.slice(1)).toEqual([
      ['geheim', 'Privé', '', '', '', '', ''],
      ['anna', 'Smit', 'Anna', 'F', '1852', '', '1930'],
      ['jan', 'de Vries', 'Jan', 'M', '12 maart 1850', 'Sneek, Friesland', '1920'],
    ])
    expect(facts.slice(1)).toEqual([
      ['Smit, Anna', 'Geboorte', '1852', '', '', '3'],
      ['Smit, Anna', 'Overlijden', '1930', '', '', '3'],
      ['Vries, Jan de', 'Geboorte', '12 maart 1850', 'Sneek, Friesland', '', '3'],
      ['Vries, Jan de', 'Beroep', '1875', 'Sneek, Friesland', 'smid', '2'],
      ['Vries, Jan de', 'Overlijden', '1920', '', '', '3'],
    ])
    // The witness of a marriage stands under each fully shown partner; the living colleague only as "Privé".
    expect(witnesses.slice(1)).toEqual([
      ['Klaas Getuige (witness)', 'Smit, Anna', 'Huwelijk', '1875'],
      ['Piet Vrij (witness)', 'Vries, Jan de', 'Beroep', '1875'],
      ['Privé (collega)', 'Vries, Jan de', 'Beroep', '1875'],
      ['Klaas Getuige (witness)', 'Vries, Jan de', 'Huwelijk', '1875'],
      ['Sietske Zichtbaar (witness)', 'Vries, Jan de', 'Huwelijk', '2016'],
    ])
    // The stored life story is not a note of the table.
    expect(notes.slice(1)).toEqual([
      ['Vries, Jan de', 'Persoon', 'Smid in Sneek.'],
      ['Vries, Jan de', 'Beroep', 'Bij zijn vader in de leer.'],
    ])
    expect(result.hidden).toBe(1)
  })

  // What a living person's details look like in every table, and what may never show.
  const living = { name: ['Geheimina', 'Levendig'], details: ['1990', '14 juli', 'Leeuwarden', 'bakster', '2015', 'Woont in Harlingen'] }

  it.each([
    ['label', ['geheim', 'Privé', '', '', '', '', ''], 'Privé (collega)', [...living.name, ...living.details]],
    ['name', ['geheim', 'Levendig', 'Geheimina', '', '', '', ''], 'Geheimina Levendig (collega)', living.details],
    ['omit', null, null, [...living.name, ...living.details, 'geheim']],
  ] as const)('show of a living person with display %s only what the display allows', async (display, row, witness, forbidden) => {
    const result = await publishTables(tree.db(), settingsWith(privacy(display)), now)
    const { 'personen.csv': persons, 'getuigen.csv': witnesses } = tables(result)
    expect(persons.find((cells) => cells[0] === 'geheim') ?? null).toEqual(row)
    expect(witnesses.filter((cells) => cells[1] === 'Vries, Jan de' && cells[2] === 'Beroep').map((cells) => cells[0])).toEqual(['Piet Vrij (witness)', ...(witness ? [witness] : [])])
    const everything = result.files.map((file) => file.content).join('\n')
    for (const text of forbidden) expect(everything, text).not.toContain(text)
    expect(result.hidden).toBe(1)
  })

  it('show everyone in full with the privacy filter off', async () => {
    const result = await publishTables(tree.db(), settingsWith(privacy('omit', false)), now)
    const { 'personen.csv': persons, 'notities.csv': notes } = tables(result)
    expect(persons.find((cells) => cells[0] === 'geheim')).toEqual(['geheim', 'Levendig', 'Geheimina', 'F', '14 juli 1990', 'Leeuwarden, Friesland', ''])
    expect(notes).toContainEqual(['Levendig, Geheimina', 'Persoon', 'Woont in Harlingen.'])
    expect(result.hidden).toBe(0)
  })

  it('read the same statements for three persons as for fifty', async () => {
    const counted = countingDb(tree.db())
    await publishTables(counted.db, settingsWith(privacy('label')), now)
    const few = counted.statements.length
    const more = new TreeScene()
    for (let n = 0; n < 47; n++) more.person(`extra${n}`, { given: `Extra ${n}`, surname: 'Bulk', born: 1800 + n, died: 1870 + n }).fact(`extra${n}-o`, `extra${n}`, 'OCCU', { description: 'boer' })
    await more.write(tree.db())
    counted.statements.length = 0
    const result = await publishTables(counted.db, settingsWith(privacy('label')), now)
    expect(tables(result)['personen.csv']).toHaveLength(51)
    expect(counted.statements.length).toBe(few)
  })
})

describe('the CSV tables of a tree with hostile ids and texts', () => {
  beforeEach(() =>
    new TreeScene()
      .person(hostileId, { given: 'Punt;Komma', surname: '"Aanhalings"\ntekens', born: 1800, died: 1870 })
      .person(formulaId, { given: '+31 6', surname: '-Min', born: 1801, died: 1871 })
      .note('person', formulaId, hostileNote)
      .write(tree.db()),
  )

  it('keep every cell in its place, write no formula a spreadsheet would run, and keep the file names fixed', async () => {
    const result = await publishTables(tree.db(), settingsWith(privacy('label')), now)
    expect(result.files.map((file) => file.path)).toEqual(['personen.csv', 'feiten.csv', 'getuigen.csv', 'notities.csv'])
    const { 'personen.csv': persons, 'feiten.csv': facts, 'notities.csv': notes } = tables(result)
    expect(persons.slice(1).map((cells) => cells.slice(0, 3))).toEqual(
      expect.arrayContaining([
        [hostileId, '"Aanhalings"\ntekens', 'Punt;Komma'],
        [formulaId, '-Min', '+31 6'],
      ]),
    )
    expect(facts.slice(1)).toHaveLength(4)
    expect(notes.slice(1)).toEqual([['-Min, +31 6', 'Persoon', hostileNote]])
    // Cells a spreadsheet would take for formulas are written as texts.
    const csv = result.files[0].content
    for (const guarded of [`"'=HYPERLINK(`, `;'-Min;`, `;'+31 6;`]) expect(csv).toContain(guarded)
  })
})

describe('the CSV tables of a tree without facts', () => {
  beforeEach(() => new TreeScene().person('alleen', { given: 'Alleen', surname: 'Naam' }).write(tree.db()))

  it('still write every file with its head line', async () => {
    const result = await publishTables(tree.db(), settingsWith({ locale: 'en', ...privacy('label', false) }), now)
    expect(result.files.map((file) => file.content.split('\r\n').length - 1)).toEqual([2, 1, 1, 1])
  })
})
