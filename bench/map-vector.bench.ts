// How smoothly the vector map pans, in Chromium against serve mode: trees of 10,000 and
// 100,000 persons on 2,000 and 20,000 places (as the map-view bench), a street pack over
// Western Europe installed, online tiles off, the map at zoom 9 over the Netherlands.
// The map is dragged in steps of 120 px; for each frame of the drag in which the map drew,
// the time the page's thread spends on it (from the frame's start until a task after it may
// run: the map's own drawing and the browser's hand-over of the canvas), and for each step
// the time from its first to its last `map_read` of tiles: every read that goes out from the
// step's start until no read has started for half a second, whichever tiles it is for. The
// map reads the tiles past the view's edge ahead while it pans, so most of a step's reads are
// for the tiles of the steps after it, and the map's own requests of the step are answered
// from memory; the span is of the reads, not of the map's wait for them. Frames in which the map drew
// nothing take no time and are left out, or they would pull the median down.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-vector.bench.ts
// (needs build/verdalin with the current front end: npx vite build && cmake --build build).
// On a busy machine the processor time of Chromium's processes during the drag, per frame
// drawn, says more than the clock: most of a frame is the software renderer's work.
// Without a GPU, Chromium composites in software and reads every frame the map drew back
// from the renderer (the main thread waits for it when the frame is handed over); the time
// one such read of the whole canvas takes is printed as "map-pan-readback-<size>", the floor
// under a frame here that the map's layers do not change. MAP_PAN_TRACE=<folder> writes a
// Chromium trace of each drag there (map-pan-<size>.json) for a closer look.
// Prints "map-pan-frame-<size>: median / p95 ms" of the frames drawn, "map-pan-cpu-<size>" and "map-pan-reads-<size>: median / max ms
// per step, and the median of one read"; "map-pan-read-parts-<size>" splits one read into its wait
// to be sent, the wait for the answer and its bytes, and gives the time of a step no read was under way;
// "map-pan-page-reads-<size>" is the same span and read as the page's code sees them, from the call
// until the bytes are in the page (the page's fetch is wrapped to see that).
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { streetPack } from '../scripts/map-resources/street-pack.mjs'
import { callBackend, openMainPage } from '../tests/e2e/support/page'
import { openTreeFromStart } from '../tests/e2e/support/personTree'
import { useSession } from '../tests/e2e/support/session'
import { median, runOnce } from './support/benchRun'
import { benchIdOf } from './personTrees'
import { mapTreeOnDisk } from './support/mapTree'
import { descendantsNamed, processCpuMs } from './support/processUse'

const SIZES = [10_000, 100_000]
const STEPS = 12
const STEP_PX = 120
const session = useSession()
const lines: string[] = []

const percentile = (values: number[], share: number) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))]

/** The processor time Chromium's processes have used so far, in ms. */
function chromiumCpuMs(): number {
  let total = 0
  for (const pid of descendantsNamed(process.pid, 'chromium')) {
    try {
      total += processCpuMs(pid)
    } catch {
      // ended meanwhile
    }
  }
  return total
}

async function installPack(): Promise<void> {
  const file = join(session.backend.home, 'West-Europa.pmtiles')
  writeFileSync(file, streetPack({ id: 'west-europa', bbox: [-5, 43, 15, 57], maxzoom: 10 }))
  await callBackend(session.backend, 'map_import', { path: file })
}

/** One `map_read` as the page's resource timing has it: called, sent, first byte in, last byte in. */
interface Read {
  start: number
  sent: number
  answered: number
  end: number
}

/** A read as the page's code sees it: from its call until its bytes are in the page. */
interface Span {
  start: number
  end: number
}

const spanOf = (reads: Span[]) => Math.max(...reads.map((r) => r.end)) - Math.min(...reads.map((r) => r.start))

/** The time within [first start, last end] that no read was under way: the page's own turns between them. */
function idleBetween(reads: Read[]): number {
  const sorted = [...reads].sort((a, b) => a.start - b.start)
  let idle = 0
  let reached = sorted[0].end
  for (const read of sorted.slice(1)) {
    if (read.start > reached) idle += read.start - reached
    reached = Math.max(reached, read.end)
  }
  return idle
}

/** Frame work and the reads of each step while the map is dragged. */
async function pan(page: Page, trace?: string): Promise<{ frames: number[]; idle: number; cpuMs: number; steps: { span: number; reads: Read[]; inPage: Span[] }[] }> {
  await page.evaluate(() => {
    const bench = ((window as any).__panBench = { frames: [] as number[], idle: 0, drew: false, reads: [] as Read[], inPage: [] as Span[], on: false })
    // The map clears its canvas at the start of every frame it draws.
    const gl = WebGL2RenderingContext.prototype
    const clear = gl.clear
    gl.clear = function (mask) {
      bench.drew = true
      clear.call(this, mask)
    }
    const frame = (started: number) => {
      const channel = new MessageChannel()
      channel.port1.onmessage = () => {
        if (bench.on && bench.drew) bench.frames.push(performance.now() - started)
        else if (bench.on) bench.idle++
        bench.drew = false
      }
      channel.port2.postMessage(null)
      requestAnimationFrame(() => frame(performance.now()))
    }
    requestAnimationFrame(() => frame(performance.now()))
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries() as PerformanceResourceTiming[]) if (entry.name.includes('/ipc/map_read')) bench.reads.push({ start: entry.startTime, sent: entry.requestStart, answered: entry.responseStart, end: entry.responseEnd })
    }).observe({ type: 'resource', buffered: false })
    // When the page's code has a read's bytes: the network's timing ends with the last byte in.
    const pageFetch = window.fetch
    window.fetch = async function (input, init) {
      const called = performance.now()
      const response = await pageFetch.call(this, input, init)
      if (String(input).includes('/ipc/map_read')) {
        const body = response.arrayBuffer.bind(response)
        response.arrayBuffer = async () => {
          const bytes = await body()
          bench.inPage.push({ start: called, end: performance.now() })
          return bytes
        }
      }
      return response
    }
  })
  const box = (await page.locator('[data-part="map-gl"]').boundingBox())!
  const y = box.y + box.height / 2
  const steps: { span: number; reads: Read[]; inPage: Span[] }[] = []
  const cpuBefore = chromiumCpuMs()
  if (trace) await page.context().browser()!.startTracing(page, { path: trace, categories: ['devtools.timeline', 'toplevel', 'blink', 'cc', 'gpu', 'viz', 'v8.execute'] })
  for (let step = 0; step < STEPS; step++) {
    const x = box.x + box.width / 2 + STEP_PX / 2
    const since = await page.evaluate(() => {
      ;(window as any).__panBench.on = true
      return performance.now()
    })
    await page.mouse.move(x, y)
    await page.mouse.down()
    for (let px = 10; px <= STEP_PX; px += 10) await page.mouse.move(x - px, y)
    await page.mouse.up()
    await page.evaluate(() => ((window as any).__panBench.on = false))
    // The step's tiles: until no read has started for half a second.
    const reads = await page.evaluate(async (since) => {
      const bench = (window as any).__panBench
      let seen = -1
      while (seen !== bench.reads.length + bench.inPage.length) {
        seen = bench.reads.length + bench.inPage.length
        await new Promise((resolve) => setTimeout(resolve, 500))
      }
      return { network: (bench.reads as Read[]).filter((read) => read.start >= since), inPage: (bench.inPage as Span[]).filter((read) => read.start >= since) }
    }, since)
    if (reads.network.length) steps.push({ span: spanOf(reads.network), reads: reads.network, inPage: reads.inPage })
  }
  const cpuMs = chromiumCpuMs() - cpuBefore
  if (trace) await page.context().browser()!.stopTracing()
  const { frames, idle } = await page.evaluate(() => {
    const bench = (window as any).__panBench
    return { frames: bench.frames as number[], idle: bench.idle as number }
  })
  return { frames, idle, cpuMs, steps }
}

/** The median time of reading the whole drawn canvas back from the renderer, as software compositing does each frame. */
function readbackMs(page: Page): Promise<number> {
  return page.locator('[data-part="map-gl"] canvas').evaluate(async (canvas: HTMLCanvasElement) => {
    const gl = canvas.getContext('webgl2')!
    const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4)
    const times: number[] = []
    for (let i = 0; i < 11; i++) {
      await new Promise(requestAnimationFrame)
      // Only the read: whatever the renderer still had to draw is done first.
      gl.finish()
      const started = performance.now()
      gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels)
      times.push(performance.now() - started)
    }
    return times.sort((a, b) => a - b)[5]
  })
}

async function measure(path: string, persons: number) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await page.evaluate(() => localStorage.setItem('verdalin.map.online', 'off'))
  await openTreeFromStart(page, session.backend, path)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').select(null))
  await page.getByRole('button', { name: 'Beeld', exact: true }).click()
  await page.getByRole('menuitem', { name: /^Kaart/ }).click()
  await page.locator('[data-part="map-gl"][data-drawn]').waitFor({ timeout: 120_000 })
  // Over the Netherlands at street zoom, through the place list's focus.
  await page.evaluate((place) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showOnMap(place), benchIdOf('place', 1))
  await page.waitForTimeout(3_000)
  const trace = process.env.MAP_PAN_TRACE
  const result = await pan(page, trace && join(trace, `map-pan-${persons}.json`))
  const readback = await readbackMs(page)
  await context.close()
  return { ...result, readback }
}

describe('vector map', () => {
  bench(
    'map-vector',
    async () => {
      await installPack()
      for (const persons of SIZES) {
        const path = await mapTreeOnDisk(session.backend, persons)
        const { frames, idle, cpuMs, steps, readback } = await measure(path, persons)
        lines.push(`map-pan-frame-${persons}: ${median(frames).toFixed(1)} / ${percentile(frames, 0.95).toFixed(1)} ms (${frames.length} frames drawn, ${idle} without drawing)`)
        lines.push(`map-pan-readback-${persons}: ${readback.toFixed(1)} ms to read the drawn canvas back once`)
        lines.push(`map-pan-cpu-${persons}: ${(cpuMs / frames.length).toFixed(0)} ms of Chromium's processor time per frame drawn`)
        const spans = steps.map((s) => s.span)
        const reads = steps.flatMap((s) => s.reads)
        const part = (of: (read: Read) => number) => median(reads.map(of)).toFixed(1)
        lines.push(
          `map-pan-reads-${persons}: ${median(spans).toFixed(1)} / ${Math.max(...spans).toFixed(1)} ms per step, one read ${part((r) => r.end - r.start)} ms (${reads.length} reads in ${steps.length} of ${STEPS} steps)`,
        )
        lines.push(
          `map-pan-page-reads-${persons}: ${median(steps.map((s) => spanOf(s.inPage))).toFixed(1)} / ${Math.max(...steps.map((s) => spanOf(s.inPage))).toFixed(1)} ms per step until the page has the bytes, one read ${median(steps.flatMap((s) => s.inPage.map((r) => r.end - r.start))).toFixed(1)} ms`,
        )
        lines.push(
          `map-pan-read-parts-${persons}: one read waits ${part((r) => r.sent - r.start)} ms to be sent, ${part((r) => r.answered - r.sent)} ms for the answer, ${part((r) => r.end - r.answered)} ms for its bytes; no read under way ${median(steps.map((s) => idleBetween(s.reads))).toFixed(1)} / ${Math.max(...steps.map((s) => idleBetween(s.reads))).toFixed(1)} ms of a step`,
        )
      }
    },
    runOnce(lines),
  )
})
