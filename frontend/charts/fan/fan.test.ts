import { execFileSync } from 'node:child_process'
import { describe, expect, it } from 'vitest'
import { exact } from '@/records/dates/dateBuilders.testing'
import { builtinCardTemplates, type ChartCard } from '../cards/cardTemplate'
import { blankCard, echoT } from '../cards/cards.testing'
import { familyGraph } from '../layout/layout.testing'
import { dataCompleteness, fanColourToken, fanFill, mixHex } from './fanColours'
import { fanEmptySlots, fanGenerationMarks, fanRings, layoutFan, sectorGeometry, sectorPath } from './fanGeometry'
import { cardLineCount, estimateTextWidth, fanFieldTexts, fanLabel, fitName, fitText } from './fanLabels'
import { fanSvg } from './fanSvg'

const deg = (d: number) => (d * Math.PI) / 180
const rounded = (rings: { r0: number; r1: number; curved: boolean }[]) => rings.map(({ r0, r1, curved }) => [r0, r1, curved])

// The root, both parents, the father's parents; the mother's parents are unknown.
const graph = familyGraph({ parents: { root: ['dad', 'mum'], dad: ['gf', 'gm'] } })
const card = (id: string, fields: Partial<ChartCard> = {}) => blankCard({ id, displayName: `Persoon ${id}`, given: 'Persoon', surname: id, ...fields })
const cards = new Map(['root', 'dad', 'mum', 'gf', 'gm'].map((id) => [id, card(id, { sex: id === 'mum' || id === 'gm' ? 'F' : 'M' })]))

describe('the fan rings', () => {
  it.each([
    ['compact', builtinCardTemplates[0]!.levels.mid, 66, 58],
    ['research', builtinCardTemplates[2]!.levels.mid, 74, 72],
  ])('with the %s template the centre and the first ring deepen with the lines', (_name, fields, centre, depth) => {
    const [disc, first] = fanRings(1, deg(240), cardLineCount(fields))
    expect([disc!.r1, first!.r1 - first!.r0]).toEqual([centre, depth])
  })

  it('follows the arc while there is room and turns radial from the first narrow ring on', () => {
    expect(rounded(fanRings(5, deg(240)))).toEqual([
      [0, 66, false],
      [66, 124, true],
      [124, 182, true],
      [182, 240, true],
      // 0.262 × 269 ≈ 70 is below 92.
      [240, 348, false],
      [348, 456, false],
    ])
  })

  it('splits a full circle into exact halves for the parents and shows no generation marks', () => {
    const rings = fanRings(2, deg(360))
    const father = sectorGeometry(2, rings, { spread: 360 })
    const mother = sectorGeometry(3, rings, { spread: 360 })
    expect(father.a1 - father.a0).toBeCloseTo(Math.PI, 12)
    expect(mother.a0).toBeCloseTo(father.a1, 12)
    expect(fanGenerationMarks(3, deg(360))).toEqual([])
    expect(fanGenerationMarks(3, deg(240)).map((mark) => mark.gen)).toEqual([1, 2, 3])
  })

  it('puts the father left and the mother right, each generation clockwise in Kekule order', () => {
    const rings = fanRings(2, deg(180))
    expect(sectorGeometry(2, rings, { spread: 180 })).toMatchObject({ gen: 1, a0: -Math.PI, a1: -Math.PI / 2 })
    expect(sectorGeometry(7, rings, { spread: 180 }).a1).toBeCloseTo(0, 12)
  })
})

describe('the fan layout', () => {
  const sectors = layoutFan(graph, 'root', 3)

  it('lists a person before their ancestors, the father’s line first, and offers one ring of missing parents', () => {
    expect(sectors.map((s) => s.id)).toEqual(['root#1', 'dad#2', 'gf#4', 'gm#5', 'mum#3'])
    expect(sectors.map((s) => s.generation)).toEqual([0, -1, -2, -2, -1])
    const empty = fanEmptySlots(sectors, 3)
    expect(empty.map((s) => s.id)).toEqual(['empty#8', 'empty#9', 'empty#10', 'empty#11', 'empty#6', 'empty#7'])
    expect(empty[0]).toMatchObject({ personId: '', generation: -3, kekule: 8 })
  })

  it('shows the missing mother as an empty sector at number 3 and nothing past the last generation', () => {
    const fatherOnly = layoutFan(familyGraph({ parents: { root: ['dad', null] } }), 'root', 1)
    expect(fanEmptySlots(fatherOnly, 1).map((s) => s.id)).toEqual(['empty#3'])
    expect(fanEmptySlots(layoutFan(graph, 'root', 1), 1)).toEqual([])
  })

  it('stays bounded on parent links that run in a circle', () => {
    const circle = familyGraph({ parents: { a: ['b', 'a'], b: ['a', 'b'] } })
    expect(layoutFan(circle, 'a', 8)).toHaveLength(2 ** 9 - 1)
  })

  it('draws the disc, full rings and sectors as closed paths', () => {
    expect(sectorPath({ a0: 0, a1: 2 * Math.PI, r0: 0, r1: 66 })).toBe('M-66.00,0.00 a66,66 0 1 0 132,0 a66,66 0 1 0 -132,0')
    expect(sectorPath({ a0: 0, a1: 2 * Math.PI, r0: 66, r1: 124 })).toBe('M-124.00,0.00 a124,124 0 1 0 248,0 a124,124 0 1 0 -248,0 Z M-66.00,0.00 a66,66 0 1 1 132,0 a66,66 0 1 1 -132,0 Z')
    expect(sectorPath({ a0: -Math.PI, a1: -Math.PI / 2, r0: 66, r1: 124 })).toBe('M-66.00,0.00 L-124.00,0.00 A124,124 0 0 1 0.00,-124.00 L0.00,-66.00 A66,66 0 0 0 -66.00,0.00 Z')
  })
})

describe('the fan colours', () => {
  it.each([
    ['branch', 1, '#e3efe8'],
    ['branch', 2, '#9fc0cf'],
    ['branch', 3, '#d8b4af'],
    ['branch', 4, '#c2d2e4'],
    // Generation 3 keeps the grandparent's token at 33 %.
    ['branch', 11, mixHex('#2e8a86', 33, '#ffffff')],
    ['sex', 2, mixHex('#5e89b8', 37, '#ffffff')],
    ['sex', 5, mixHex('#c07487', 32, '#ffffff')],
    ['completeness', 3, mixHex('#b98327', 39, '#ffffff')],
  ] as const)('in %s mode number %d is %s', (mode, k, colour) => {
    const person = k === 3 ? card('x', { burial: exact(1900) }) : card('x', { sex: k === 5 ? 'F' : 'M' })
    expect(fanFill(fanColourToken(k, mode, person))).toBe(colour)
  })

  it('fades no further than 19 % and guesses the sex of an unknown person from the number', () => {
    expect(fanColourToken(2 ** 9, 'branch', undefined)).toEqual({ token: 'm', pct: 19 })
    expect(fanColourToken(2 ** 6 + 1, 'branch', undefined).pct).toBe(19)
    expect(fanColourToken(2 ** 5, 'branch', undefined).pct).toBe(23)
    expect(fanColourToken(7, 'sex', undefined).token).toBe('f')
    expect(fanColourToken(7, 'completeness', undefined).token).toBe('unr')
  })

  it.each([
    ['a source and a birth date with a day', { hasSource: true, birth: exact(1850, 3, 4) }, 'ok'],
    ['a source and a birth month only', { hasSource: true, birth: exact(1850, 3) }, 'partial'],
    ['a birth date with a day but no source', { birth: exact(1850, 3, 4) }, 'partial'],
    ['only a burial year', { burial: exact(1900) }, 'partial'],
    ['nothing', {}, 'none'],
  ])('a person with %s is %s', (_what, fields, level) => {
    expect(dataCompleteness(card('x', fields))).toBe(level)
  })
})

describe('fan labels', () => {
  const measure = estimateTextWidth

  it('shortens a text with an ellipsis, down to nothing', () => {
    expect(fitText('Hoekstra', 100, 10, 400, measure)).toBe('Hoekstra')
    expect(fitText('Hoekstra', 20, 10, 400, measure)).toBe('Ho…')
    expect(fitText('Hoekstra', 5, 10, 400, measure)).toBe('')
  })

  it('falls back from the whole name to an initial and to the surname', () => {
    const person = card('x', { displayName: 'Wiebe Hoekstra', given: 'Wiebe', surname: 'Hoekstra' })
    const width = (text: string) => measure(text, 12, 600)
    expect(fitName(person, width('Wiebe Hoekstra'), 12)).toBe('Wiebe Hoekstra')
    expect(fitName(person, width('W. Hoekstra'), 12)).toBe('W. Hoekstra')
    expect(fitName(person, width('Hoekstra'), 12)).toBe('Hoekstra')
    expect(fitName({ ...person, shielded: true }, width('W. Hoekstra'), 12)).toBe('Wiebe Hoek…')
  })

  it('writes the places with their marks and nothing for a shielded person', () => {
    const person = card('x', { birthPlace: 'Sneek', deathPlace: 'Leeuwarden', occupation: '' })
    const fields = ['name', 'born', 'birthPlace', 'occupation', 'deathPlace'] as const
    expect(fanFieldTexts([...fields], person, { t: echoT })).toEqual(['* Sneek', '† Leeuwarden'])
    expect(fanFieldTexts([...fields], { ...person, shielded: true }, { t: echoT })).toEqual([])
  })

  it('keeps a shielded ancestor to the name it is given', () => {
    const [sector] = layoutFan(graph, 'root', 0)
    const shielded = card('x', { displayName: 'Afgeschermd', shielded: true, birth: exact(1950) })
    const label = fanLabel(sector!, shielded, measure, fanFieldTexts(['name', 'born', 'occupation'], shielded, { t: echoT }))
    expect(label!.lines.map((line) => line.text)).toEqual(['Afgeschermd'])
  })

  it('curves the labels of the inner rings, upright in the lower half of a full circle', () => {
    const sectors = layoutFan(graph, 'root', 2, { spread: 360 })
    const person = card('x', { birth: exact(1850), death: exact(1920) })
    const father = fanLabel(sectors.find((s) => s.kekule === 2)!, person)!
    expect(father.kind).toBe('curved')
    expect(father.lines.map((line) => [line.role, line.size, line.text])).toEqual([
      ['name', 13, 'Persoon x'],
      ['years', 10.5, '1850–1920'],
    ])
    // The father's half lies on the left: its arc runs upwards, clockwise.
    expect(father.lines[0]!.path).toMatch(/ 0 0 1 /)
    const lowerHalf = fanLabel({ ...sectors.find((s) => s.kekule === 5)!, a0: deg(30), a1: deg(150) }, person)!
    expect(lowerHalf.lines[0]!.path).toMatch(/ 0 0 0 /)
  })

  it.each([
    // Sector angles in degrees at ring 4 (240 to 348): arc lengths at the middle radius 294.
    [15, 'radial', 2],
    [4, 'radial', 1],
    [2, null, 0],
  ] as const)('a radial sector of %d degrees gets a %s label of %d lines', (degrees, kind, lines) => {
    const sector = { id: 'x#16', personId: 'x', generation: -4, kekule: 16, a0: deg(-90), a1: deg(-90 + degrees), r0: 240, r1: 348, curved: false }
    const label = fanLabel(sector, card('x', { displayName: 'Jan', given: 'Jan', surname: 'Smit', birth: exact(1800) }))
    expect(label?.kind ?? null).toBe(kind)
    expect(label?.lines.length ?? 0).toBe(lines)
  })
})

describe('the fan svg', () => {
  const sectors = layoutFan(graph, 'root', 2)
  const empty = fanEmptySlots(sectors, 2)
  const fills = (svg: string) => [...svg.matchAll(/<path d="[^"]*" fill="(#[0-9a-f]{6})"/g)].map((m) => m[1])

  it.each([
    ['branch', ['#e3efe8', '#9fc0cf', '#c2d2e4', mixHex('#2e8a86', 38, '#ffffff'), '#d8b4af']],
    ['sex', ['#e3efe8', mixHex('#5e89b8', 37, '#ffffff'), mixHex('#5e89b8', 32, '#ffffff'), mixHex('#c07487', 32, '#ffffff'), mixHex('#c07487', 37, '#ffffff')]],
    ['completeness', ['#e3efe8', ...Array<string>(4).fill(mixHex('#c0503f', 39, '#ffffff')).map((c, i) => (i === 0 || i === 3 ? c : mixHex('#c0503f', 34, '#ffffff')))]],
  ] as const)('uses the file colours of %s mode, empty sectors in their own grey', (color, expected) => {
    const svg = fanSvg(sectors, cards, { color, empty })
    expect(fills(svg)).toEqual([...Array<string>(empty.length).fill('#f4f2ee'), ...expected])
  })

  it('is well-formed, labels along arcs through numbered paths and escapes names', () => {
    const named = new Map(cards)
    named.set('dad', card('dad', { displayName: '<b>Piet</b> & "zoon"', given: '<b>Piet</b>', surname: '& "zoon"' }))
    const svg = fanSvg(sectors, named, { empty })
    expect(() => execFileSync('xmllint', ['--noout', '-'], { input: svg })).not.toThrow()
    expect(svg).not.toContain('<b>')
    expect(svg).toContain('<textPath href="#fan1" xlink:href="#fan1" startOffset="50%">&lt;b&gt;Piet&lt;/b&gt; &amp; &quot;zoon&quot;</textPath>')
    expect(svg).toMatch(/^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" xmlns:xlink="http:\/\/www.w3.org\/1999\/xlink" width="\d+" height="\d+" viewBox="-?[\d.]+ -?[\d.]+ [\d.]+ [\d.]+" font-family="system-ui, sans-serif">/)
  })
})
