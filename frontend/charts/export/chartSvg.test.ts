import { execFileSync } from 'node:child_process'
import { describe, expect, it } from 'vitest'
import { exact } from '@/records/dates/dateBuilders.testing'
import { builtinCardTemplates } from '../cards/cardTemplate'
import { blankCard, echoT } from '../cards/cards.testing'
import type { ChartLayout, ChartNode } from '../layout'
import { chartSvg } from './chartSvg'
import { pngSize } from './svgRaster'
import { escapeXml, svgSize } from './svgText'

const node = (id: string, personId: string, x: number): ChartNode => ({ id, personId, kind: 'person', x, y: 0, w: 190, h: 76, generation: 0, hasMore: false, folded: false })

describe('the chart svg', () => {
  const layout: ChartLayout = {
    nodes: [node('a#1', 'a', 0), node('b#2', 'b', 250), node('gone#3', 'gone', 500)],
    edges: [{ id: 'e', from: 'a#1', to: 'b#2', kind: 'parent', path: 'M190,38 L250,38' }],
    width: 690,
    height: 76,
  }
  const cards = new Map([
    ['a', blankCard({ id: 'a', displayName: '<script>x</script> & "z"', birth: exact(1850) })],
    ['b', blankCard({ id: 'b', displayName: 'Ελένη Παπαδοπούλου', sex: 'F' })],
  ])
  const svg = chartSvg(layout, cards, builtinCardTemplates[0]!, echoT)

  it('is well-formed and runs nothing, whatever the names hold', () => {
    expect(() => execFileSync('xmllint', ['--noout', '-'], { input: svg })).not.toThrow()
    expect(svg).not.toContain('<script')
    expect(svg).toContain('>&lt;script&gt;x&lt;/script&gt; &amp; &quot;z&quot;<')
  })

  it('holds one card per card of the layout, the mid level lines of those with data', () => {
    expect(svg.match(/<g transform=/g)).toHaveLength(3)
    expect(svg).toContain('>* 1850<')
    expect(svg).toContain('Ελένη Παπαδοπούλου')
    expect(svgSize(svg)).toEqual({ w: 730, h: 116 })
    // The person without data keeps a grey bar and no text.
    expect(svg).toContain('<g transform="translate(500,0)"><rect width="190" height="76" rx="8" fill="#faf8f3" stroke="#d6d1c4"/><rect width="5" height="76" rx="2" fill="#8a8a8a"/></g>')
  })

  it.each([
    ['<svg width="12.5" height="3">', { w: 12.5, h: 3 }],
    ['<svg height="0">', { w: 1, h: 1 }],
    ['not svg at all', { w: 1, h: 1 }],
  ])('reads the size of %s', (text, size) => {
    expect(svgSize(text)).toEqual(size)
  })

  it('escapes the four characters of markup', () => {
    expect(escapeXml(`<a href="x">&'</a>`)).toBe('&lt;a href=&quot;x&quot;&gt;&amp;\'&lt;/a&gt;')
  })
})

describe('png sizes', () => {
  it.each([
    [800, 600, 1600, 1200],
    [8000, 500, 16000, 1000],
    // A wide chart is scaled down whole instead of being squeezed.
    [9000, 500, 16000, 889],
    [500, 20000, 400, 16000],
  ])('%d × %d gives %d × %d', (w, h, pw, ph) => {
    expect(pngSize(w, h)).toEqual({ w: pw, h: ph })
  })
})
