import { describe, expect, it } from 'vitest'
import type { ReportContext } from '../settings/reportContext'
import { countingDb, useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { richTree } from '../testing/richTree'
import { TreeScene } from '../testing/treeScene'
import { descendantGenealogy } from './descendantGenealogy'
import { entries, outline } from '../testing/documentShapes'

const tree = useSceneTree()
const contextOf = (personId: string, params: ReportContext['params'] = {}, settings = settingsWith()): ReportContext => ({ db: tree.db(), settings, now: new Date('2026-06-01T00:00:00Z'), personId, params })

describe('the descendant genealogies of the rich tree', () => {
  it('number all descendants breadth first, with partner lines and children lists', async () => {
    await richTree().write(tree.db())
    const document = await descendantGenealogy(contextOf('S', { generations: 3 }), 'all')
    expect(outline(document)).toEqual([
      '# Generatie I', '1 Pieter de Vries',
      '# Generatie II', '1.1 Sjoerd de Vries', '1.2 Wytske de Vries', '1.3 Hendrik de Vries', '1.4 Willem de Vries', '1.5 Jantje de Vries',
      '# Generatie III', '1.1.1 Douwe de Vries', '1.1.2 Privé', '1.2.1 Pieter Zijlstra', '1.3.1 Privé',
      '# Generatie IV', '1.1.1.1 Privé',
    ])
    const subject = entries(document)[0]
    expect(subject.lines).toEqual([
      '* 12 maart 1880 Sneek, Friesland [1]',
      '† 1950',
      '⚭ 1905 Sneek, Friesland met Trijntje Postma (1882 – 1960)',
      '— met Johanna Mulder (1890 – 1970)',
      'Kinderen:',
      '    1.1 Sjoerd de Vries (1906 – 1980) → 1.1',
      '    1.2 Wytske de Vries (1908 – 1990) → 1.2',
      '    1.3 Hendrik de Vries (1910 – 1970) → 1.3',
      '    1.4 Willem de Vries (1925 – 2000)',
      '    1.5 Jantje de Vries (1930 – 2010)',
    ])
    // A grandchild at the last generation read shows no arrow even with children.
    expect(entries(document).find((entry) => entry.number === '1.1')!.lines.slice(-2)).toEqual(['    1.1.1 Douwe de Vries (1935 – 2015) → 1.1.1', '    1.1.2 Privé'])
    expect(document).toMatchObject({ id: 'descendants', title: 'Parenteel', subtitle: "Pieter de Vries · d'Aboville" })
    expect(document.warnings).toEqual(['3 personen zijn verborgen door het privacyfilter.'])
    expect(document.footnotes).toEqual(['Geboorteakte Sneek, 1880/44'])
  })

  it('follow only sons in the male line and only daughters in the female line, numbered Henry when asked', async () => {
    await richTree().write(tree.db())
    const male = await descendantGenealogy(contextOf('S', { generations: 3 }, settingsWith({ numbering: 'henry' })), 'male')
    expect(entries(male).map((entry) => entry.number)).toEqual(['1', '11', '12', '13', '14', '15', '111', '112', '131', '1111'])
    expect(entries(male).find((entry) => entry.number === '12')!.lines).toEqual(['* 1908', '† 1990', '⚭ 1930 met Cornelis Zijlstra (1905 – 1975)'])
    expect(male.subtitle).toBe('Pieter de Vries · Henry')
    const female = await descendantGenealogy(contextOf('S', { generations: 3 }), 'female')
    expect(entries(female).map((entry) => entry.number)).toEqual(['1', '1.1', '1.2', '1.3', '1.4', '1.5', '1.2.1'])
    const subjectLines = entries(female)[0].lines
    expect(subjectLines).toContain('    1.1 Sjoerd de Vries (1906 – 1980)')
    expect(subjectLines).toContain('    1.2 Wytske de Vries (1908 – 1990) → 1.2')
  })

  it('stops reading at the last generation asked for', async () => {
    await richTree().write(tree.db())
    const counted = countingDb(tree.db())
    const document = await descendantGenealogy({ ...contextOf('S', { generations: 1 }), db: counted.db }, 'all')
    expect(entries(document).map((entry) => entry.number)).toEqual(['1', '1.1', '1.2', '1.3', '1.4', '1.5'])
    expect(entries(document)[0].lines).toContain('    1.1 Sjoerd de Vries (1906 – 1980)')
    expect(counted.statements.length).toBeLessThan(20)
  })

  it('numbers the child of married cousins once, under the parent met first', async () => {
    await new TreeScene()
      .person('r', { sex: 'M', given: 'Stam', died: 1900 })
      .person('a', { sex: 'M', given: 'A', died: 1900 })
      .person('b', { sex: 'F', given: 'B', died: 1900 })
      .person('a1', { sex: 'M', given: 'A1', died: 1900 })
      .person('b1', { sex: 'F', given: 'B1', died: 1900 })
      .person('x', { sex: 'U', given: 'X', died: 1900 })
      .person('gone', { sex: 'U', given: 'Weg', born: 2000 })
      .child('a', ['r'], { order: 1 })
      .child('b', ['r'], { order: 2 })
      .child('a1', ['a'])
      .child('b1', ['b'])
      .child('x', ['b1', 'a1'])
      .child('gone', ['a1'], { order: 9 })
      .couple('c', 'a1', 'b1')
      .write(tree.db())
    const settings = settingsWith({ privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display: 'omit' } })
    const document = await descendantGenealogy(contextOf('r', { generations: 3 }, settings), 'all')
    expect(entries(document).map((entry) => `${entry.number} ${entry.name}`)).toEqual(['1 Stam', '1.1 A', '1.2 B', '1.1.1 A1', '1.2.1 B1', '1.1.1.1 X'])
    expect(entries(document).find((entry) => entry.name === 'B1')!.lines).toContain('    1.1.1.1 X (– 1900)')
    // The omitted child is left out of the list; its number 1.1.1.2 stays unused.
    expect(entries(document).find((entry) => entry.name === 'A1')!.lines.filter((line) => line.startsWith('    '))).toEqual(['    1.1.1.1 X (– 1900)'])
  })
})
