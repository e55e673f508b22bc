import { execFileSync } from 'node:child_process'
import { describe, expect, it } from 'vitest'
import { exact } from '@/records/dates/dateBuilders.testing'
import { blankCard } from '../cards/cards.testing'
import type { ChartCard } from '../cards/cardTemplate'
import { layoutDecorativeTree, type DecorativeEntry, type DecorativeSlot } from './decorativeTreeLayout'
import { decorativePaper } from './decorativePaper'
import { decorativeTreeSvg } from './decorativeTreeSvg'

const card = (kekule: number, fields: Partial<ChartCard> = {}) =>
  blankCard({ id: `p${kekule}`, displayName: `Jan ${kekule}`, given: 'Jan', surname: `${kekule}`, birth: exact(1900 - 25 * Math.floor(Math.log2(kekule))), ...fields })
const allKnown = (generations: number, photo: string | null = null): DecorativeEntry[] =>
  Array.from({ length: 2 ** (generations + 1) - 1 }, (_, i) => ({ kekule: i + 1, card: card(i + 1), photo }))
const leaves = (svg: string) => svg.match(/<ellipse cx=/g)!.length - 1

const overlapping = (a: DecorativeSlot, b: DecorativeSlot) => Math.abs(a.x - b.x) < (a.w + b.w) / 2 + 6 && Math.abs(a.y - b.y) < (a.h + b.h) / 2 + 6

describe('the decorative tree', () => {
  it.each([
    [4, 30],
    [2, 6],
    // Outside 2 … 4 the count is clamped.
    [9, 30],
    [1, 6],
  ])('with %d generations has %d leaves and the plaque', (generations, count) => {
    const svg = decorativeTreeSvg(layoutDecorativeTree(allKnown(4), generations), { title: 'De voorouders van Jan 1' })
    expect(leaves(svg)).toBe(count)
    expect(svg.match(/<rect [^>]*rx="8" fill="#f6efe0" stroke="#5a4029"/g)).toHaveLength(1)
    expect(() => execFileSync('xmllint', ['--noout', '-'], { input: svg })).not.toThrow()
  })

  it('draws a person without known ancestors as the plaque and dashed empty leaves', () => {
    const svg = decorativeTreeSvg(layoutDecorativeTree([{ kekule: 1, card: card(1), photo: null }], 4), { title: '' })
    expect(svg.match(/stroke-dasharray="3 3"/g)).toHaveLength(30)
    // Only the plaque has texts: its name and years.
    expect(svg.match(/<text /g)).toHaveLength(2)
  })

  it('colours leaves by side and thins the branches outwards', () => {
    const layout = layoutDecorativeTree(allKnown(4), 4)
    const svg = decorativeTreeSvg(layout, { title: '' })
    expect(svg.match(/fill="#dbe8d0"/g)).toHaveLength(15)
    expect(svg.match(/fill="#e9e6c8"/g)).toHaveLength(15)
    const widths = new Map(layout.branches.map((b) => [b.to, b.width]))
    expect([2, 4, 8, 16].map((k) => widths.get(k))).toEqual([13, 10, 7, 4])
    // The parents' branches rise straight up from the plaque.
    expect(layout.branches.find((b) => b.to === 2)!.path).toMatch(/^M0,0 Q0,-/)
  })

  it.each([
    ['without photos', null],
    ['with photos', 'data:image/jpeg;base64,AAAA'],
  ])('keeps every leaf clear of its neighbours, the generation below and the plaque, %s', (_what, photo) => {
    const { slots } = layoutDecorativeTree(allKnown(4, photo), 4)
    for (const slot of slots.slice(1)) {
      const neighbour = slots.find((s) => s.kekule === slot.kekule + 1 && s.generation === slot.generation)
      const below = slots.filter((s) => s.generation === slot.generation - 1)
      expect([neighbour, ...below, slots[0]!].filter((other) => other && overlapping(slot, other))).toEqual([])
    }
  })

  it('widens and heightens a leaf with a portrait, but never shows a shielded person’s', () => {
    const entries = allKnown(2, 'data:image/jpeg;base64,AAAA')
    entries[1] = { ...entries[1]!, card: card(2, { shielded: true, displayName: 'Afgeschermde persoon' }) }
    const { slots } = layoutDecorativeTree(entries, 2)
    const [father, mother] = [slots.find((s) => s.kekule === 2)!, slots.find((s) => s.kekule === 3)!]
    expect([mother.w, mother.h, mother.photoSize]).toEqual([168, 52 + 54, 54])
    expect([father.w, father.h, father.photo]).toEqual([150, 52, null])
    const svg = decorativeTreeSvg(layoutDecorativeTree(entries, 2), { title: '' })
    expect(svg).toContain('xmlns:xlink="http://www.w3.org/1999/xlink"')
    expect(svg).toContain('<clipPath id="ph3">')
    expect(svg.match(/<image /g)).toHaveLength(6)
  })

  it('splits a long name into given names and surname, but never a shielded name', () => {
    const long = { displayName: 'Hendrikus Johannes van der Meulen', given: 'Hendrikus Johannes', surname: 'van der Meulen' }
    const entries = [
      { kekule: 1, card: card(1, long), photo: null },
      { kekule: 2, card: card(2, { ...long, shielded: true }), photo: null },
      { kekule: 3, card: card(3, { ...long, given: '' }), photo: null },
    ]
    const lines = new Map(layoutDecorativeTree(entries, 2).slots.map((s) => [s.kekule, s.lines]))
    expect(lines.get(1)).toEqual(['Hendrikus Johannes', 'van der Meulen'])
    expect(lines.get(2)).toEqual(['Hendrikus Johann…'])
    expect(lines.get(3)).toHaveLength(1)
  })

  it('drops the title band of 60 when the title is cleared, and escapes the title', () => {
    const layout = layoutDecorativeTree(allKnown(3), 3)
    const titled = decorativeTreeSvg(layout, { title: ' <De "Jansens"> & co ' })
    const plain = decorativeTreeSvg(layout, { title: '  ' })
    const height = (svg: string) => Number(/height="(\d+)"/.exec(svg)![1])
    expect(height(titled) - height(plain)).toBe(60)
    expect(titled).toContain('>&lt;De &quot;Jansens&quot;&gt; &amp; co<')
    expect(plain).not.toContain('font-style="italic"')
    expect(titled).toContain('font-family="Georgia, &quot;Times New Roman&quot;, serif"')
  })
})

describe('the decorative tree’s paper', () => {
  it.each([
    // At 0.22 mm a unit A4 holds 1,259 × 777 units across and 863 × 1,172 upright.
    [1259, 777, 'a4'],
    [1260, 777, 'a3'],
    [1259, 778, 'a3'],
    [863, 1172, 'a4'],
    [863, 1173, 'a3'],
  ] as const)('a sheet of %d × %d goes on %s', (w, h, paper) => {
    expect(decorativePaper(`<svg width="${w}" height="${h}">`)).toBe(paper)
  })
})
