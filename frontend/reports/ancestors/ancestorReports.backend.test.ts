import { describe, expect, it } from 'vitest'
import type { ReportContext } from '../settings/reportContext'
import { useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { richTree } from '../testing/richTree'
import { TreeScene } from '../testing/treeScene'
import { ahnentafelReport } from './ahnentafel'
import { descentLineReport } from './descentLine'
import { parentLineReport } from './parentLine'
import { entries, outline } from '../testing/documentShapes'

const tree = useSceneTree()
const contextOf = (personId: string, params: ReportContext['params'] = {}, settings = settingsWith()): ReportContext => ({ db: tree.db(), settings, now: new Date('2026-06-01T00:00:00Z'), personId, params })

describe('the ahnentafel', () => {
  it('numbers the ancestors of the rich tree by generation, with marriage lines on the fathers', async () => {
    await richTree().write(tree.db())
    const document = await ahnentafelReport(contextOf('S', { generations: 3 }))
    expect(outline(document)).toEqual([
      '# Generatie I (proband)', '1 Pieter de Vries',
      '# Generatie II', '2 Jan de Vries', '3 Anna Smit',
      '# Generatie III', '4 Hendrik de Vries', '5 Aaltje Bakker', '6 Douwe Smit', '7 Geertje Visser',
      '# Generatie IV', '8 Sjoerd de Vries', '9 Wytske Hoekstra',
    ])
    const byNumber = new Map(entries(document).map((entry) => [entry.number, entry]))
    expect(byNumber.get('2')!.lines).toEqual(['* 1850 Sneek, Friesland', '† 1920', '⚭ 1875 Leeuwarden, Friesland'])
    expect(byNumber.get('4')!.lines.at(-1)).toBe('⚭ 1 mei 1845 Sneek, Friesland [2]')
    expect(byNumber.get('3')!.lines.some((line) => line.startsWith('⚭'))).toBe(false)
    expect(document.subtitle).toBe('Pieter de Vries · 3 generaties')
    expect(document.footnotes).toEqual(['Geboorteakte Sneek, 1880/44', 'DTB Sneek, 12'])
    expect(document.index.map((entry) => `${entry.name} ${entry.numbers.join(',')}`)).toContain('Vries, Pieter de 1')
  })

  it('marks pedigree collapse and lists the repeated person under both numbers', async () => {
    // The paternal grandfather G is also the mother's grandfather.
    await new TreeScene()
      .person('s', { sex: 'M', given: 'Kind', died: 1900 })
      .person('f', { sex: 'M', given: 'Vader', died: 1900 })
      .person('m', { sex: 'F', given: 'Moeder', died: 1900 })
      .person('g', { sex: 'M', given: 'Opa', died: 1900 })
      .person('mf', { sex: 'M', given: 'Moedersvader', died: 1900 })
      .person('ggp', { sex: 'M', given: 'Overgrootvader', died: 1900 })
      .child('s', ['f', 'm'])
      .child('f', ['g'])
      .child('m', ['mf'])
      .child('mf', ['g'])
      .child('g', ['ggp'])
      .write(tree.db())
    const document = await ahnentafelReport(contextOf('s', { generations: 3 }))
    expect(entries(document).map((entry) => `${entry.number} ${entry.name}${entry.remark ? ` (${entry.remark})` : ''}`)).toEqual([
      '1 Kind', '2 Vader', '3 Moeder', '4 Opa', '6 Moedersvader', '8 Overgrootvader', '12 Opa (zie nr. 4)',
    ])
    expect(entries(document).find((entry) => entry.number === '12')!.lines).toEqual(['† 1900'])
    expect(document.index.find((entry) => entry.name === 'Opa')!.numbers).toEqual(['4', '12'])
    expect(document.warnings).toEqual(['1 voorouders komen meer dan eens voor (kwartierherhaling).'])
  })

  it('shows a protected subject as the label, without lines, and the other entries in full', async () => {
    await new TreeScene()
      .person('s', { sex: 'M', given: 'Levend', born: 1990 })
      .person('f', { sex: 'M', given: 'Vader', born: 1900, died: 1980 })
      .child('s', ['f'])
      .write(tree.db())
    const document = await ahnentafelReport(contextOf('s', { generations: 2 }))
    expect(entries(document)[0]).toMatchObject({ number: '1', name: 'Privé', lines: [] })
    expect(entries(document)[1]).toMatchObject({ number: '2', name: 'Vader', lines: ['* 1900', '† 1980'] })
    expect(document.subtitle).toBe('Privé · 2 generaties')
  })
})

describe('the parent lines and the line of descent', () => {
  it('follows fathers and mothers up, naming both parents of every line person', async () => {
    await richTree().write(tree.db())
    const fathers = await parentLineReport(contextOf('S'), 0)
    expect(entries(fathers).map((entry) => `${entry.number} ${entry.name}: ${entry.lines.at(-1)}`)).toEqual([
      '1 Pieter de Vries: zoon van Jan de Vries en Anna Smit',
      '2 Jan de Vries: zoon van Hendrik de Vries en Aaltje Bakker',
      '3 Hendrik de Vries: zoon van Sjoerd de Vries en Wytske Hoekstra',
      '4 Sjoerd de Vries: † 1850',
    ])
    const mothers = await parentLineReport(contextOf('S', {}, settingsWith({ locale: 'en' })), 1)
    expect(entries(mothers).map((entry) => entry.name)).toEqual(['Pieter de Vries', 'Anna Smit', 'Geertje Visser'])
    expect(entries(mothers)[1].lines.at(-1)).toBe('daughter of Douwe Smit and Geertje Visser')
    expect(mothers).toMatchObject({ id: 'matrilineal', title: 'Matrilineal line', subtitle: 'Pieter de Vries' })
  })

  it('stops a line that runs back into itself', async () => {
    await new TreeScene().person('a', { sex: 'M', given: 'A', died: 1900 }).person('b', { sex: 'M', given: 'B', died: 1900 }).child('a', ['b']).child('b', ['a']).write(tree.db())
    expect(entries(await parentLineReport(contextOf('a'), 0)).map((entry) => entry.name)).toEqual(['A', 'B'])
  })

  it.each([
    ['a great-grandfather', 'FFF', ['1 Sjoerd de Vries: vader/moeder van Hendrik de Vries', '2 Hendrik de Vries: vader/moeder van Jan de Vries', '3 Jan de Vries: vader/moeder van Pieter de Vries', '4 Pieter de Vries: † 1950'], 'Sjoerd de Vries → Pieter de Vries', []],
    ['the subject itself', 'S', ['1 Pieter de Vries: † 1950'], 'Pieter de Vries → Pieter de Vries', []],
    ['someone who is no ancestor', 'C1', [], '? → Pieter de Vries', ['Er is geen afstammingslijn gevonden tussen deze personen.']],
    ['no ancestor', undefined, [], '? → Pieter de Vries', ['Er is geen afstammingslijn gevonden tussen deze personen.']],
  ])('runs the line of descent from %s', async (_, ancestorId, expected, subtitle, warnings) => {
    await richTree().write(tree.db())
    const document = await descentLineReport(contextOf('S', { ancestorId }))
    expect(entries(document).map((entry) => `${entry.number} ${entry.name}: ${entry.lines.at(-1)}`)).toEqual(expected)
    expect(document.subtitle).toBe(subtitle)
    expect(document.warnings).toEqual(warnings)
  })
})
