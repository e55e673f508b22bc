import { describe, expect, it } from 'vitest'
import type { EntryBlock, ReportDocument, TableBlock } from '../document/reportDocument'
import { everyoneReport } from '../lists/everyone'
import { nameIndexReport } from '../lists/nameIndex'
import type { ReportContext } from '../settings/reportContext'
import { useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { richTree } from '../testing/richTree'
import { TreeScene } from '../testing/treeScene'
import { familySheetReport } from './familySheet'
import { personSheetReport } from './personSheet'
import { outline } from '../testing/documentShapes'

const tree = useSceneTree()
const displayed = (display: 'omit' | 'label' | 'name') => settingsWith({ privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display } })
const contextOf = (personId: string | null, params: ReportContext['params'] = {}, settings = settingsWith()): ReportContext => ({ db: tree.db(), settings, now: new Date('2026-06-01T00:00:00Z'), personId, params })
const tables = (document: ReportDocument) => document.blocks.filter((block): block is TableBlock => block.kind === 'table')

describe('the person sheet', () => {
  it('shows the subject with all facts, the parents, each partner with their children and the rest last', async () => {
    await richTree().write(tree.db())
    const document = await personSheetReport(contextOf('S'))
    expect(outline(document)).toEqual([
      'Pieter de Vries',
      '# Ouders', 'Jan de Vries', 'Anna Smit',
      '# Partner: Trijntje Postma', 'Trijntje Postma', '# Kinderen', '1 Sjoerd de Vries', '2 Wytske de Vries', '3 Hendrik de Vries',
      '# Partner: Johanna Mulder', 'Johanna Mulder', '# Kinderen', '1 Willem de Vries',
      '# Kinderen', '1 Jantje de Vries',
    ])
    const [subject, , , trijntje] = document.blocks.filter((block): block is EntryBlock => block.kind === 'entry')
    expect(subject.lines).toEqual(['* 12 maart 1880 Sneek, Friesland [1]', '† 1950', 'Beroep: 1905 smid', '    getuige: Piet Vrij (witness)'])
    expect(subject.notes).toEqual(['Smid in Sneek.'])
    expect(trijntje.lines).toEqual(['* 1882', '† 1960', 'Huwelijk: 1905 Sneek, Friesland'])
    expect(document.subtitle).toBe('Pieter de Vries')
    expect(document.index.map((entry) => entry.name)).toContain('Vries, Jantje de')
  })

  it.each([
    ['omit', ['Deze persoon is verborgen door het privacyfilter.'], ''],
    ['label', ['Privé'], 'Privé'],
  ] as const)('of a protected subject shown as %s holds only that', async (display, expected, subtitle) => {
    await new TreeScene().person('s', { given: 'Levend', born: 1990 }).person('f', { sex: 'M', given: 'Vader', died: 1990 }).child('s', ['f']).write(tree.db())
    const document = await personSheetReport(contextOf('s', {}, displayed(display)))
    expect(outline(document)).toEqual(expected)
    expect(document.subtitle).toBe(subtitle)
    expect(document.warnings).toEqual(['1 personen zijn verborgen door het privacyfilter.'])
  })

  it('names a relationship without a second person "?" and shows none of its facts', async () => {
    await new TreeScene().person('s', { given: 'Jan', died: 1900 }).couple('r', 's', null, { married: 1880 }).write(tree.db())
    expect(outline(await personSheetReport(contextOf('s')))).toEqual(['Jan', '# Partner: ?'])
  })

  it('fails for a person who is not in the tree', async () => {
    await expect(personSheetReport(contextOf('nobody'))).rejects.toThrow('person not found')
  })
})

describe('the family sheet', () => {
  it('puts the husband first, numbers the children with gaps for omitted ones and names the couple', async () => {
    await new TreeScene()
      .person('w', { sex: 'F', given: 'Anna', died: 1950 })
      .person('h', { sex: 'M', given: 'Jan', died: 1940 })
      .couple('r', 'w', 'h', { married: 1900, place: 'x' })
      .place('x', 'Sneek')
      .person('k1', { given: 'Een', born: 1901, bornIn: 'x', died: 1980 })
      .person('k2', { given: 'Twee', born: 1902, died: 1981 })
      .person('k3', { given: 'Drie', born: 2001 })
      .person('k4', { given: 'Vier', born: 1904, died: 1983 })
      .person('other', { given: 'Ander', born: 1905, died: 1984 })
      .child('k1', ['w', 'h'], { order: 1 })
      .child('k2', ['w', 'h'], { order: 2 })
      .child('k3', ['w', 'h'], { order: 3 })
      .child('k4', ['w', 'h'], { order: 4 })
      .child('other', ['w'], { order: 5 })
      .write(tree.db())
    const document = await familySheetReport(contextOf('w', {}, displayed('omit')))
    expect(outline(document)).toEqual(['# Echtpaar', 'Jan', 'Anna', '# Relatie', 'Huwelijk: 1900 Sneek', '# Kinderen', 'table'])
    expect(tables(document)[0].rows).toEqual([['1', 'Een', '1901 Sneek', '1980'], ['2', 'Twee', '1902', '1981'], ['4', 'Vier', '1904', '1983']])
    expect(document.subtitle).toBe('Jan en Anna')
    expect((await familySheetReport(contextOf('h', {}, settingsWith({ locale: 'en' })))).subtitle).toBe('Jan and Anna')
  })

  it('hides the relationship of a couple who are both protected', async () => {
    await new TreeScene().person('a', { sex: 'M', given: 'A', born: 1990 }).person('b', { sex: 'F', given: 'B', born: 1991 }).couple('r', 'a', 'b', { married: 2015 }).write(tree.db())
    expect(outline(await familySheetReport(contextOf('a')))).toEqual(['# Echtpaar', 'Privé', 'Privé'])
  })
})

describe('the person lists', () => {
  it('list everyone by list name, protected persons without details', async () => {
    await richTree().write(tree.db())
    const document = await everyoneReport(contextOf(null, {}, displayed('name')))
    const rows = tables(document)[0].rows
    expect(rows).toHaveLength(26)
    expect(rows.find((row) => row[0] === 'Vries, Pieter de')).toEqual(['Vries, Pieter de', '12 maart 1880', 'Sneek, Friesland', '1950', '69'])
    expect(rows.find((row) => row[0] === 'Anna Levend')).toEqual(['Anna Levend', '', '', '', ''])
    expect(document.subtitle).toBe('26 personen')
    const labelled = await everyoneReport(contextOf(null, {}, settingsWith({ locale: 'en' })))
    expect(tables(labelled)[0].rows.filter((row) => row[0] === 'Private')).toEqual([['Private', '', '', '', ''], ['Private', '', '', '', ''], ['Private', '', '', '', '']])
  })

  it('index the names by first letter, without labels, lower case under the capital and nameless under "?"', async () => {
    await new TreeScene()
      .person('a', { given: 'Jan', surname: 'de Boer', born: 1850, died: 1900 })
      .person('b', { given: 'Anna', surname: 'Bakker', born: 1851, died: 1901 })
      .person('c', { died: 1900 })
      .person('d', { given: 'Levend', surname: 'Zon', born: 1990 })
      .write(tree.db())
    const document = await nameIndexReport(contextOf(null))
    expect(outline(document)).toEqual(['# ?', 'table', '# B', 'table', '# D', 'table'])
    expect(tables(document).map((block) => block.rows)).toEqual([[['?', '– 1900']], [['Bakker, Anna', '1851 – 1901']], [['de Boer, Jan', '1850 – 1900']]])
    expect(document.subtitle).toBe('3 personen')
  })
})
