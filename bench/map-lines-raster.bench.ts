// What the raster of the SVG map's flows costs, in the bench's Chromium on a page of lines
// alone: the lines are drawn in variants and each frame repaints them all, and the raster
// threads' processor time per frame and per tile is summed from a trace. It tells whether a
// change to how the lines are drawn or laid out in layers cuts the raster, apart from the
// program. The lines are a fixed pseudo-random set of flows converging on one area, or
// LINES=<file> of the drawn routes that map-slider-trace.bench.ts writes with SLIDER_ROUTES
// (the first year of 1000 lines in it). The map is 978 × 443, as the bench's map panel.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-lines-raster.bench.ts
// VARIANTS="base cells2x1+stack3 …" picks variants: words joined by +, among butt (ends),
// bevel (joins), w1 (width 1), noaa (no anti-aliasing), stack<N> (N stacked layers by
// drawing order) and cells<C>x<R> (a grid of layers, each line in every cell it reaches).
// CHROMIUM_ARGS="--default-tile-width=512 …" adds browser switches.
// Prints "lines-raster-<variant>: N ms a frame over T tiles, largest tile M ms".
import { readFileSync } from 'node:fs'
import { chromium } from 'playwright-core'
import { bench, describe } from 'vitest'
import { chromiumArgs } from '../tests/support/browser'
import { runOnce } from './support/benchRun'

const width = 978
const height = 443
const frames = 20
const variants = (process.env.VARIANTS ?? 'base butt bevel w1 noaa stack3 cells2x1 cells2x1+stack3').split(' ')
const lines: string[] = []

interface Line {
  points: string
  width: number
}

function syntheticLines(): Line[] {
  let seed = 1
  const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647
  return Array.from({ length: 1000 }, () => {
    const [cx, cy] = [620 + random() * 200, 120 + random() * 150]
    const far = random() < 0.3
    const [ex, ey] = far ? [40 + random() * 150, 250 + random() * 150] : [cx + (random() - 0.5) * 300, cy + (random() - 0.5) * 200]
    const count = far ? 35 : 2 + Math.floor(random() * 9)
    const points = Array.from({ length: count }, (_, k) => {
      const t = k / (count - 1)
      const bow = Math.sin(Math.PI * t) * (far ? 60 : 10)
      return `${(cx + (ex - cx) * t).toFixed(1)},${(cy + (ey - cy) * t - bow).toFixed(1)}`
    })
    const persons = Math.floor(1 / (random() + 0.01))
    return { points: points.join(' '), width: Math.min(12, 1.2 + 1.6 * Math.log2(Math.max(1, persons))) }
  })
}

function routesFile(path: string): Line[] {
  const rows = readFileSync(path, 'utf8').split('\n')
  const first = rows.findIndex((row) => /^\d+ 1000$/.test(row))
  return rows.slice(first + 1, first + 1001).map((row) => {
    const [points, , strokeWidth] = row.split('|')
    return { points, width: Number.parseFloat(strokeWidth) }
  })
}

async function rasterOf(drawn: Line[], variant: string): Promise<string> {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: [...chromiumArgs, ...(process.env.CHROMIUM_ARGS?.split(' ') ?? [])] })
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } })
  await page.setContent(`<div id="map" style="position:relative;width:${width}px;height:${height}px;overflow:hidden;contain:strict"></div>`)
  await page.evaluate(
    ({ drawn, variant, width, height }) => {
      const words = new Set(variant.split('+'))
      const number = (prefix: string, fallback: string) => [...words].find((word) => word.startsWith(prefix))?.slice(prefix.length) ?? fallback
      const stacks = Number(number('stack', '1'))
      const [columns, rows] = number('cells', '1x1').split('x').map(Number)
      const ns = 'http://www.w3.org/2000/svg'
      const cells: { x0: number; y0: number; x1: number; y1: number; groups: SVGGElement[] }[] = []
      for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
          const cell = { x0: Math.round((column * width) / columns), x1: Math.round(((column + 1) * width) / columns), y0: Math.round((row * height) / rows), y1: Math.round(((row + 1) * height) / rows), groups: [] as SVGGElement[] }
          for (let level = 0; level < stacks; level++) {
            const svg = document.createElementNS(ns, 'svg')
            svg.setAttribute('width', String(cell.x1 - cell.x0))
            svg.setAttribute('height', String(cell.y1 - cell.y0))
            svg.style.cssText = `position:absolute;left:${cell.x0}px;top:${cell.y0}px;will-change:transform`
            const group = document.createElementNS(ns, 'g')
            group.setAttribute('transform', `translate(${-cell.x0} ${-cell.y0})`)
            group.setAttribute('fill', 'none')
            group.setAttribute('stroke', '#3b6fb6')
            group.setAttribute('stroke-linecap', words.has('butt') ? 'butt' : 'round')
            group.setAttribute('stroke-linejoin', words.has('bevel') ? 'bevel' : 'round')
            svg.append(group)
            document.getElementById('map')!.append(svg)
            cell.groups.push(group)
          }
          cells.push(cell)
        }
      }
      drawn.forEach((line, index) => {
        const xy = line.points.split(' ').map((point) => point.split(',').map(Number))
        const margin = line.width / 2 + 1
        const [x0, x1] = [Math.min(...xy.map((p) => p[0])) - margin, Math.max(...xy.map((p) => p[0])) + margin]
        const [y0, y1] = [Math.min(...xy.map((p) => p[1])) - margin, Math.max(...xy.map((p) => p[1])) + margin]
        for (const cell of cells) {
          if (x1 < cell.x0 || x0 > cell.x1 || y1 < cell.y0 || y0 > cell.y1) continue
          const element = document.createElementNS(ns, 'polyline')
          element.setAttribute('points', line.points)
          element.setAttribute('stroke-width', String(words.has('w1') ? 1 : line.width))
          element.setAttribute('stroke-opacity', '0.55')
          if (words.has('noaa')) element.setAttribute('shape-rendering', 'crispEdges')
          cell.groups[index % stacks].append(element)
        }
      })
    },
    { drawn, variant, width, height },
  )
  // A colour that alternates by one level repaints every line each frame.
  const repaint = (frame: number) =>
    page.evaluate((frame) => {
      for (const group of document.querySelectorAll('g')) group.setAttribute('stroke', frame % 2 ? '#3b6fb6' : '#3b6fb7')
      return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
    }, frame)
  for (let frame = 0; frame < 4; frame++) await repaint(frame)
  await browser.startTracing(page, { categories: ['disabled-by-default-devtools.timeline', 'cc'] })
  for (let frame = 0; frame < frames; frame++) await repaint(frame)
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents as { ph: string; name: string; dur?: number; tdur?: number }[]
  await browser.close()
  const tiles = events.filter((e) => e.ph === 'X' && e.name === 'DisplayItemList::Raster').map((e) => (e.tdur ?? e.dur ?? 0) / 1000)
  tiles.sort((a, b) => a - b)
  const total = tiles.reduce((sum, tile) => sum + tile, 0) / frames
  // The largest but for one in fifty, so that one slow tile of a loaded machine does not decide.
  const largest = tiles[Math.min(tiles.length - 1, Math.floor(0.98 * tiles.length))] ?? 0
  return `lines-raster-${variant}: ${total.toFixed(1)} ms a frame over ${(tiles.length / frames).toFixed(1)} tiles, largest tile ${largest.toFixed(1)} ms`
}

describe('map lines raster', () => {
  bench(
    'map-lines-raster',
    async () => {
      const drawn = process.env.LINES ? routesFile(process.env.LINES) : syntheticLines()
      for (const variant of variants) lines.push(await rasterOf(drawn, variant))
    },
    runOnce(lines),
  )
})
