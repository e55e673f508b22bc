import { describe, expect, it } from 'vitest'
import type { TableBlock } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { TreeScene } from '../testing/treeScene'
import { surnameGenealogyReport } from './surnameGenealogy'
import { surnameLineReport } from './surnameLine'
import { outline } from '../testing/documentShapes'

const tree = useSceneTree()
const contextOf = (surname: string | undefined, settings = settingsWith()): ReportContext => ({ db: tree.db(), settings, now: new Date('2026-06-01T00:00:00Z'), personId: null, params: { surname } })

const scene = () =>
  new TreeScene()
    .person('a', { sex: 'M', given: 'Jan', prefix: 'van', surname: 'Dijk', born: 1850, died: 1920 })
    .person('b', { sex: 'F', given: 'Anna', surname: 'Bakker', born: 1799, died: 1870 })
    .name('b', { surname: 'dijk' })
    .person('c', { sex: 'M', given: 'Piet', surname: 'Dijk', born: 1900, died: 1970 })
    .person('d', { sex: 'M', given: 'Kees', surname: 'Dijk', born: 1990 })
    .person('e', { sex: 'F', given: 'Zonder', surname: 'Dijk', died: 1900 })
    .person('f', { sex: 'F', given: 'Aafke', surname: 'Smit', born: 1852, died: 1930 })
    .person('g', { sex: 'M', given: 'Ander', surname: 'Dijkstra', born: 1850, died: 1900 })
    .couple('r', 'a', 'f', { married: 1875 })

describe('the surname reports', () => {
  it('find every bearer by any name, with or without prefix, by century of birth, partners named', async () => {
    await scene().write(tree.db())
    const document = await surnameGenealogyReport(contextOf('Dijk'))
    expect(outline(document)).toEqual(['# 18e eeuw', '1 Anna Bakker', '# 19e eeuw', '2 Jan van Dijk', '# 20e eeuw', '3 Piet Dijk', '# Onbekend', '4 Privé', '5 Zonder Dijk'])
    expect(document.blocks.find((block) => block.kind === 'entry' && block.name === 'Jan van Dijk')).toMatchObject({ lines: ['* 1850', '† 1920', '⚭ 1875 met Aafke Smit (1852 – 1930)'] })
    expect(document.subtitle).toBe('Dijk · 5 naamdragers')
    const withPrefix = await surnameGenealogyReport(contextOf('van dijk', settingsWith({ locale: 'en' })))
    expect(outline(withPrefix)).toEqual(['# 19e century', '1 Jan van Dijk'])
  })

  it('list the bearers as a table and leave out the omitted', async () => {
    await scene().write(tree.db())
    const omit = settingsWith({ privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display: 'omit' } })
    const document = await surnameLineReport(contextOf('DIJK', omit))
    const [list] = document.blocks as TableBlock[]
    expect(list.rows).toEqual([['Anna Bakker', '1799', '', '1870'], ['Jan van Dijk', '1850', '', '1920'], ['Piet Dijk', '1900', '', '1970'], ['Zonder Dijk', '', '', '1900']])
    expect(document.subtitle).toBe('DIJK · 4')
    expect(document.index.every((entry) => entry.numbers.length === 0)).toBe(true)
  })

  it.each(['', '   ', undefined])('find nobody for the surname %j', async (surname) => {
    await scene().write(tree.db())
    const genealogy = await surnameGenealogyReport(contextOf(surname))
    expect(genealogy.blocks).toEqual([])
    expect(genealogy.warnings).toEqual(['Geen naamdragers gevonden.'])
    const line = await surnameLineReport(contextOf(surname))
    expect((line.blocks[0] as TableBlock).rows).toEqual([])
    expect(line.warnings).toEqual([])
  })
})
