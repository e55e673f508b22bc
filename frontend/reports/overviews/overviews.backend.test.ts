import { describe, expect, it } from 'vitest'
import { createPerson, updatePersonFields } from '@/records/persons/commands'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { buildReport, listReports } from '../index'
import type { CloudBlock, ReportDocument, TableBlock } from '../document/reportDocument'
import { countingDb, useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { TreeScene } from '../testing/treeScene'
import { reportViewOfAll } from '../view/personReportView'
import type { ReportSettings } from '../settings/reportSettings'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')
const overviewIds = listReports().map((definition) => definition.id).filter((id) => id.startsWith('ov'))

const shownAs = (display: 'omit' | 'label' | 'name', locale = 'nl') => settingsWith({ locale, privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display } })
const build = (id: string, settings: ReportSettings = settingsWith()) => buildReport(tree.db(), id, { settings, now })
const tableOf = (document: ReportDocument) => document.blocks.find((block): block is TableBlock => block.kind === 'table')!
const rowsOf = async (id: string, settings?: ReportSettings) => tableOf(await build(id, settings)).rows
const addRows = (table: string, rows: Row[]) => insertRows(tree.db(), [[table, rows]])

describe('the surname overviews', () => {
  const surnames = () =>
    new TreeScene()
      .person('z1', { given: 'A', surname: 'Zon', died: 1900 })
      .person('z2', { given: 'B', surname: 'Zon', died: 1900 })
      .person('z3', { given: 'C', surname: ' Zon ', died: 1900 })
      .person('b1', { given: 'D', surname: 'Bakker', died: 1900 })
      .person('b2', { given: 'Levend', surname: 'Zon', born: 1990 })
      .person('b4', { given: 'H', surname: 'Bakker', died: 1900 })
      .person('b3', { given: 'E', surname: 'bakker', died: 1900 })
      .person('v1', { given: 'F', surname: 'Vries', died: 1900 })
      .person('v2', { given: 'G', prefix: 'de', surname: 'Vries', died: 1900 })
      .person('n1', { given: 'Zonder achternaam', died: 1900 })
      .write(tree.db())

  it.each([
    ['label', [['Zon', '4'], ['Bakker', '2'], ['bakker', '1'], ['de Vries', '1'], ['Vries', '1']]],
    ['omit', [['Zon', '3'], ['Bakker', '2'], ['bakker', '1'], ['de Vries', '1'], ['Vries', '1']]],
  ] as const)('count each exact surname, a protected person shown as %s as the display allows, equal counts alphabetically', async (display, byCount) => {
    await surnames()
    const document = await build('ovSurnamesByCount', shownAs(display))
    expect(tableOf(document).rows).toEqual(byCount)
    expect(document).toMatchObject({ title: 'Familienamen', subtitle: '5', warnings: ['1 personen zijn verborgen door het privacyfilter.'] })
    expect(tableOf(document).head).toEqual(['Familienaam', 'Aantal'])
  })

  it('list the surnames alphabetically', async () => {
    await surnames()
    const rows = await rowsOf('ovSurnames')
    // The collation decides between the two spellings of Bakker; all that follows is fixed.
    expect(rows.slice(0, 2)).toEqual(expect.arrayContaining([['Bakker', '2'], ['bakker', '1']]))
    expect(rows.slice(2)).toEqual([['de Vries', '1'], ['Vries', '1'], ['Zon', '4']])
  })

  it('make a cloud of the 80 most frequent surnames and given names, alphabetically', async () => {
    const scene = new TreeScene()
    for (let i = 0; i < 200; i++) scene.person(`p${i}`, { given: `Voor${i}`, surname: `Naam${String(i).padStart(3, '0')}`, died: 1900 })
    scene
      .person('j1', { given: ' Jan  Pieter', surname: 'Zon', died: 1900 })
      .person('j2', { given: 'Jan', surname: 'Zon', died: 1900 })
      .person('j3', { given: 'Levend', surname: 'Zon', born: 1990 })
    await scene.write(tree.db())
    const document = await build('ovNameCloud', settingsWith({ locale: 'en' }))
    const clouds = document.blocks.filter((block): block is CloudBlock => block.kind === 'cloud')
    expect(document.blocks.map((block) => (block.kind === 'heading' ? block.text : block.kind))).toEqual(['Surnames', 'cloud', 'Given names', 'cloud'])
    for (const cloud of clouds) {
      expect(cloud.items).toHaveLength(80)
      const texts = cloud.items.map((item) => item.text)
      expect(texts).toEqual([...texts].sort(new Intl.Collator().compare))
    }
    expect(clouds[0].items).toContainEqual({ text: 'Zon', weight: 3 })
    expect(clouds[1].items).toContainEqual({ text: 'Jan', weight: 2 })
    expect(document).toMatchObject({ title: 'Name cloud', subtitle: '', warnings: ['1 persons are hidden by the privacy filter.'] })
  })
})

describe('the fact overviews', () => {
  const facts = () =>
    new TreeScene()
      .place('fr', 'Friesland')
      .place('sneek', 'Sneek', 'fr')
      .person('a', { given: 'Anna', surname: 'Smit', born: '1850-02-03', bornIn: 'sneek', died: 1920 })
      .fact('a-o', 'a', 'OCCU', { description: 'naaister', date: 1875 })
      .note('person', 'a', 'Over Anna.')
      .note('person', 'a', 'Het verhaal van Anna.', 'ai:story')
      .note('fact', 'a-o', 'In Sneek.')
      .witness('a-o', { name: 'Klaas' })
      .person('j', { given: 'Jan', surname: 'Bakker', born: 1848, died: 1910 })
      .couple('r', 'a', 'j', { married: '1872-05-04', place: 'sneek' })
      .witness('r-m', { name: 'Aaltje' })
      .person('x', { given: 'Zonder', surname: 'Feiten', living: 0 })
      .person('l', { given: 'Levend', surname: 'Smit', born: '1990-01-01' })
      .note('person', 'l', 'Geheim.')
      .fact('l-o', 'l', 'OCCU', { description: 'geheim beroep' })
      .witness('l-o', { name: 'Geheim' })

  it.each([
    ['label', [['Bakker, Jan', 'Geboorte', '1848', '', ''], ['Bakker, Jan', 'Overlijden', '1910', '', ''], ['Smit, Anna', 'Geboorte', '3 februari 1850', 'Sneek, Friesland', ''], ['Smit, Anna', 'Beroep', '1875', '', 'naaister'], ['Smit, Anna', 'Overlijden', '1920', '', ''], ['Privé', '', '', '', '']]],
    ['name', [['Bakker, Jan', 'Geboorte', '1848', '', ''], ['Bakker, Jan', 'Overlijden', '1910', '', ''], ['Smit, Anna', 'Geboorte', '3 februari 1850', 'Sneek, Friesland', ''], ['Smit, Anna', 'Beroep', '1875', '', 'naaister'], ['Smit, Anna', 'Overlijden', '1920', '', ''], ['Smit, Levend', '', '', '', '']]],
    ['omit', [['Bakker, Jan', 'Geboorte', '1848', '', ''], ['Bakker, Jan', 'Overlijden', '1910', '', ''], ['Smit, Anna', 'Geboorte', '3 februari 1850', 'Sneek, Friesland', ''], ['Smit, Anna', 'Beroep', '1875', '', 'naaister'], ['Smit, Anna', 'Overlijden', '1920', '', '']]],
  ] as const)('list every own fact; a protected person shown as %s has one empty row; a person without facts none', async (display, expected) => {
    await facts().write(tree.db())
    const document = await build('ovAllFacts', shownAs(display))
    expect(tableOf(document).rows).toEqual(expected)
    expect(document.subtitle).toBe(String(expected.length))
  })

  it('list the notes of visible persons and of their facts, without the life story', async () => {
    await facts().write(tree.db())
    expect(await rowsOf('ovNotes')).toEqual([['Smit, Anna', 'Persoon', 'Over Anna.'], ['Smit, Anna', 'Beroep', 'In Sneek.']])
  })

  it('list the witnesses alphabetically, a marriage witness under both partners', async () => {
    await facts().write(tree.db())
    expect(await rowsOf('ovWitnesses', shownAs('name', 'en'))).toEqual([
      ['Aaltje (witness)', 'Bakker, Jan', 'Marriage', '4 may 1872'],
      ['Aaltje (witness)', 'Smit, Anna', 'Marriage', '4 may 1872'],
      ['Klaas (witness)', 'Smit, Anna', 'Occupation', '1875'],
    ])
  })
})

describe('the overviews of facts that research has not finished', () => {
  const unfinished = () =>
    new TreeScene()
      .person('a', { given: 'Anna', surname: 'Smit', born: 1850, died: '1920-03-04' })
      .cite('a-d', 'Overlijdensakte')
      .person('b', { given: 'Bart', surname: 'Smit', died: '1900-05' })
      .fact('b-b', 'b', 'BIRT', { place: 'sneek' })
      .place('sneek', 'Sneek')
      .person('j', { given: 'Jan', surname: 'Bakker', born: '1848-01-02', died: '1910-02-03' })
      .cite('j-b', 'Doopboek')
      .cite('j-d', 'Overlijdensakte')
      .couple('r', 'a', 'j', { married: '1872-05-04' })
      .couple('r2', 'b', 'l', { married: '2015-01-01' })
      .person('l', { given: 'Levend', surname: 'Smit', born: 1990 })

  it.each([
    ['ovIncompleteDates', [['Smit, Anna', 'Geboorte', '1850'], ['Smit, Bart', 'Geboorte', '—'], ['Smit, Bart', 'Overlijden', 'mei 1900']]],
    ['ovMissingSources', [['Bakker, Jan', 'Huwelijk', '4 mei 1872', ''], ['Smit, Anna', 'Geboorte', '1850', ''], ['Smit, Anna', 'Huwelijk', '4 mei 1872', ''], ['Smit, Bart', 'Geboorte', '', 'Sneek'], ['Smit, Bart', 'Overlijden', 'mei 1900', ''], ['Smit, Bart', 'Huwelijk', '1 januari 2015', '']]],
  ])('%s lists births, deaths and marriages of visible persons, own facts first', async (id, expected) => {
    await unfinished().write(tree.db())
    expect(await rowsOf(id)).toEqual(expected)
  })
})

describe('the relationships with their duration', () => {
  it('run from the wedding (or the banns) to the divorce or the first death, in whole years', async () => {
    await new TreeScene()
      .person('h', { sex: 'M', given: 'Jan', surname: 'Bakker', died: '1930-03-01' })
      .person('w', { sex: 'F', given: 'Anna', surname: 'Smit', died: '1950-08-01' })
      .couple('r1', 'h', 'w', { married: '1900-06-15', sortOrder: 1 })
      .person('h2', { sex: 'M', given: 'Piet', surname: 'Zon', died: '1930-07-01' })
      .person('w2', { sex: 'F', given: 'Els', surname: 'Zon', died: 1950 })
      .couple('r2', 'h2', 'w2', { married: '1900-06-15', sortOrder: 2 })
      .couple('r3', 'h2', 'w', { type: 'cohabitation', sortOrder: 3 })
      .fact('r3-b', 'r3', 'MARB', { owner: 'relationship', date: '1895-01-01' })
      .fact('r3-d', 'r3', 'DIV', { owner: 'relationship', date: '1899-01-01', sortOrder: 2 })
      .couple('r4', 'h', null, { sortOrder: 4 })
      .person('l', { given: 'Levend', surname: 'Nu', born: 1990 })
      .couple('r5', 'h', 'l', { married: 2015, sortOrder: 5 })
      .couple('r6', 'h', 'w', { type: 'unknown', married: '1960-01-01', sortOrder: 6 })
      .write(tree.db())
    const expected = [
      ['Bakker, Jan & Smit, Anna', 'marriage', '15 juni 1900', '1 maart 1930', '29'],
      ['Zon, Piet & Zon, Els', 'marriage', '15 juni 1900', '1 juli 1930', '30'],
      ['Zon, Piet & Smit, Anna', 'cohabitation', '1 januari 1895', '1 januari 1899', '4'],
      ['Bakker, Jan & ?', 'marriage', '', '1 maart 1930', ''],
      ['Bakker, Jan & Privé', 'marriage', '', '', ''],
      ['Bakker, Jan & Smit, Anna', 'unknown', '1 januari 1960', '1 maart 1930', ''],
    ]
    const document = await build('ovRelationships')
    expect(tableOf(document).rows).toEqual(expected)
    expect(tableOf(document).head).toEqual(['Paar', 'Soort', 'Begin', 'Einde', 'Jaren'])
    // A relationship with a partner who is left out is not listed.
    expect(await rowsOf('ovRelationships', shownAs('omit'))).toEqual(expected.filter((row) => !row[0].includes('Privé')))
  })
})

describe('the person lists', () => {
  const persons = () =>
    new TreeScene()
      .person('a', { given: 'Anna', surname: 'Smit', born: '1850-02-03', died: '1920-02-02' })
      .person('b', { given: 'Bart', surname: 'Smit', died: 1900 })
      .couple('rb', 'b', null)
      .person('c', { given: 'Cor', surname: 'Smit', born: 1880, died: 1950 })
      .person('p', { given: 'Piet', surname: 'Smit', died: 1900 })
      .child('c', ['a', 'p'])
      .person('d', { given: 'Dirk', surname: 'Smit', born: 1851, died: 1930 })
      .couple('rd', 'a', 'd')
      .person('l', { given: 'Levend', surname: 'Smit', born: 1990 })

  it('give the age at death in whole years, and nothing of a protected person', async () => {
    await persons().write(tree.db())
    expect(await rowsOf('ovAges')).toEqual([
      ['Smit, Anna', '3 februari 1850', '2 februari 1920', '69'],
      ['Smit, Bart', '', '1900', ''],
      ['Smit, Cor', '1880', '1950', '70'],
      ['Smit, Dirk', '1851', '1930', '79'],
      ['Privé', '', '', ''],
      ['Smit, Piet', '', '1900', ''],
    ])
  })

  it.each([
    ['ovNoPartner', 'name', [['Smit, Bart', '', '1900'], ['Smit, Cor', '1880', '1950'], ['Smit, Levend', '', ''], ['Smit, Piet', '', '1900']]],
    ['ovIsolated', 'name', [['Smit, Bart', '', '1900'], ['Smit, Levend', '', '']]],
    ['ovIsolated', 'omit', [['Smit, Bart', '', '1900']]],
  ] as const)('%s (display %s) counts only relationships with a second person and, for the isolated, links as a child and as a parent', async (id, display, expected) => {
    await persons().write(tree.db())
    expect(await rowsOf(id, shownAs(display))).toEqual(expected)
  })
})

describe('the residents per address', () => {
  it('list each address fact of a visible person with its own date and place, by address, then name', async () => {
    await new TreeScene()
      .place('sneek', 'Sneek')
      .place('lwd', 'Leeuwarden')
      .person('a', { given: 'Anna', surname: 'Smit', died: 1920 })
      .person('b', { given: 'Bart', surname: 'Bakker', died: 1920 })
      .person('l', { given: 'Levend', surname: 'Smit', born: 1990 })
      .write(tree.db())
    const residence = (id: string, owner: string, address: string | null, date: string, place: string | null) => ({ id, owner_type: 'person', owner_id: owner, type: 'RESI', address, date_kind: 'exact', date1: date, place_id: place })
    await addRows('facts', [
      residence('f1', 'a', 'Kerkstraat 1', '1900', 'sneek'),
      residence('f2', 'a', 'markt 3', '1910', 'lwd'),
      residence('f3', 'b', 'Markt 3', '1905', 'lwd'),
      residence('f4', 'b', '', '1906', 'lwd'),
      residence('f5', 'b', null, '1907', 'lwd'),
      residence('f6', 'l', 'Geheimstraat 9', '2000', 'lwd'),
    ])
    expect(await rowsOf('ovResidents')).toEqual([
      ['Kerkstraat 1', 'Sneek', 'Smit, Anna', '1900'],
      ['Markt 3', 'Leeuwarden', 'Bakker, Bart', '1905'],
      ['markt 3', 'Leeuwarden', 'Smit, Anna', '1910'],
    ])
  })
})

describe('the privacy overview', () => {
  it('names everyone with the state the filter gives and why, whatever the display', async () => {
    const scene = new TreeScene()
      .person('pub', { given: 'Open', surname: 'Baby', born: 2025, privacy: 'public' })
      .person('priv', { given: 'Dicht', surname: 'Oud', died: 1700, privacy: 'private' })
      .person('tick', { given: 'Aangevinkt', surname: 'Levend', died: 1900, living: 1 })
      .person('rule', { given: 'Jong', surname: 'Regel', born: 1990 })
    for (let i = 0; i < 6; i++) scene.person(`d${i}`, { given: `Dood${i}`, surname: 'Zee', died: 1900 })
    await scene.write(tree.db())
    for (const settings of [shownAs('omit', 'en'), settingsWith({ locale: 'en', privacy: { enabled: false, livingWithinYears: 110, deceasedWithinYears: 0, display: 'omit' } })]) {
      const document = await build('ovPrivacy', settings)
      expect(tableOf(document).rows.slice(0, 4)).toEqual([
        ['Baby, Open', 'Visible', 'set on the person'],
        ['Levend, Aangevinkt', 'Private', 'living (ticked)'],
        ['Oud, Dicht', 'Private', 'set on the person'],
        ['Regel, Jong', 'Private', 'by the rules'],
      ])
      expect(tableOf(document).rows).toContainEqual(['Zee, Dood0', 'Visible', 'by the rules'])
      expect(document).toMatchObject({ title: 'Privacy overview', subtitle: '3 / 10', warnings: [] })
    }
  })
})

describe('the creations and changes', () => {
  it('count the changes of the person row that are not undone, newest last change first', async () => {
    const bus = tree.bus()
    await bus.execute(createPerson, { id: 'a', living: false, name: { given: 'Anna', surname: 'Smit' } })
    await bus.execute(updatePersonFields, { id: 'a', sex: 'F' })
    await bus.execute(updatePersonFields, { id: 'a', privacy: 'public' })
    await bus.execute(createPerson, { id: 'b', living: false, name: { given: 'Bart', surname: 'Smit' } })
    await bus.execute(updatePersonFields, { id: 'b', privacy: 'public' })
    await bus.undo()
    const today = new Date().toISOString().slice(0, 10)
    expect(await rowsOf('ovChanges')).toEqual([
      ['Smit, Bart', today, today, '1'],
      ['Smit, Anna', today, today, '3'],
    ])
  })
})

describe('the open tasks', () => {
  it('list open tasks by priority, then creation, with "—" for a task without a person', async () => {
    await new TreeScene().person('a', { given: 'Anna', surname: 'Smit', died: 1900 }).person('l', { given: 'Levend', surname: 'Smit', born: 1990 }).write(tree.db())
    const task = (id: string, person: string | null, text: string, priority: number, created: string, done = 0) => ({ id, person_id: person, text, priority, done, created_at: `2026-01-0${created}T00:00:00Z` })
    await addRows('todos', [
      task('t1', 'a', 'Doopboek zoeken', 1, '3'),
      task('t2', null, 'Archief bellen', 1, '1'),
      task('t3', 'l', 'Vragen aan Levend', 5, '2'),
      task('t4', 'a', 'Klaar', 9, '1', 1),
      task('t5', 'a', 'Bevolkingsregister', 1, '2'),
    ])
    const open = [
      ['Privé', 'Vragen aan Levend', '5'],
      ['—', 'Archief bellen', '1'],
      ['Smit, Anna', 'Bevolkingsregister', '1'],
      ['Smit, Anna', 'Doopboek zoeken', '1'],
    ]
    expect(await rowsOf('ovTodos')).toEqual(open)
    expect(await rowsOf('ovTodos', shownAs('omit'))).toEqual(open.slice(1))
  })
})

describe('every overview', () => {
  it.each(overviewIds)('%s on an empty tree gives an empty document without warnings', async (id) => {
    const document = await build(id)
    const blocks = document.blocks.filter((block) => block.kind === 'table' || block.kind === 'cloud')
    expect(blocks.every((block) => (block.kind === 'table' ? block.rows.length === 0 : block.items.length === 0))).toBe(true)
    expect(document.subtitle).toBe({ ovPrivacy: '0 / 0', ovNameCloud: '' }[id] ?? '0')
    expect(document.warnings).toEqual([])
  })

  it('reads the tree through the person view and at most one query of its own, whatever its size', async () => {
    const scene = new TreeScene()
    for (let i = 0; i < 900; i++) scene.person(`p${i}`, { given: 'Jan', surname: `Naam${i % 7}`, born: 1800 + (i % 100), died: 1900 }).couple(`r${i}`, `p${i}`, `p${(i + 1) % 900}`, { married: 1825 })
    await scene.write(tree.db())
    const viewStatements = new Set<string>()
    for (const parts of ['sheet', 'list'] as const) {
      const counting = countingDb(tree.db())
      await reportViewOfAll(counting.db, settingsWith(), now, parts)
      for (const sql of counting.statements) viewStatements.add(sql)
    }
    for (const id of overviewIds) {
      const counting = countingDb(tree.db())
      await buildReport(counting.db, id, { settings: settingsWith(), now })
      expect(counting.statements.filter((sql) => !viewStatements.has(sql)).length, id).toBeLessThanOrEqual(1)
    }
  })
})
