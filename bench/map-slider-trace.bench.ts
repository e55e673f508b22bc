// Where a step of the map's time slider spends its time, in Chromium against serve mode on
// the trees of map-view.bench.ts: a renderer trace of 30 steps summed by stage on the main
// thread (script, style, layout, paint and commit), the raster threads' time, what each
// step changes in the page (written to /tmp/slider/changes-<size>.txt, the trace beside it),
// and a processor profile of the steps' script by function.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-slider-trace.bench.ts
// BENCH_PERSONS=10000 picks sizes; SLIDER_SCRIPT="…" runs a script in the page before the
// steps (to try a change by hand); SLIDER_ROUTES=/tmp/x writes the drawn routes at several
// years to /tmp/x-<size>.txt instead (each line once, not its copies in other cells), to
// compare one build's drawing with another's.
import { mkdirSync, writeFileSync } from 'node:fs'
import type { CDPSession, Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { runOnce } from './support/benchRun'
import { openViewMenuOnMapTree } from './support/mapPage'
import { mapTreeOnDisk } from './support/mapTree'
import { busyBetween, frameName, functionLines, profileWhile } from './support/pageProfile'

const SIZES = (process.env.BENCH_PERSONS ?? '10000,100000').split(',').map(Number)
const STEPS = 30
const session = useSession()
const lines: string[] = []
const folder = '/tmp/slider'

const stageOf = (name: string): string | null => {
  if (/^(FunctionCall|EvaluateScript|v8\.|TimerFire|EventDispatch|FireAnimationFrame|RunMicrotasks|V8\.|MinorGC|MajorGC|ScheduledAction|v8)/.test(name)) return 'script'
  if (/^(UpdateLayoutTree|RecalculateStyles|ParseAuthorStyleSheet)/.test(name)) return 'style'
  if (/^(Layout|UpdateLayerTree|PrePaint|IntersectionObserver)/.test(name)) return 'layout/prepaint'
  if (/^(Paint|PaintImage|Layerize|UpdateLayer|CompositeLayers|Commit|PaintArtifactCompositor|LocalFrameView::RunPaintLifecyclePhase)/.test(name)) return 'paint/commit'
  return null
}

async function steps(page: Page): Promise<{ changes: string; windows: [number, number][] }> {
  return page.evaluate(async (steps) => {
    const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
    const first = Number(input.min)
    const last = Number(input.max)
    const group = document.querySelector('[data-part="map-routes"]')!
    const records: string[] = []
    const windows: [number, number][] = []
    for (let i = 0; i < steps; i++) {
      const value = String(first + Math.round(((last - first) * (i + 1)) / (steps + 1)))
      const seen: MutationRecord[] = []
      const observer = new MutationObserver((list) => seen.push(...list))
      observer.observe(document.body, { subtree: true, attributes: true, childList: true, characterData: true })
      await new Promise<void>((resolve) =>
        requestAnimationFrame(() => {
          performance.mark('step-start')
          const started = performance.now()
          input.value = value
          input.dispatchEvent(new Event('input'))
          const channel = new MessageChannel()
          channel.port1.onmessage = () => {
            performance.mark('step-end')
            windows.push([started, performance.now()])
            resolve()
          }
          channel.port2.postMessage(null)
        }),
      )
      const mutations = [...seen, ...observer.takeRecords()]
      observer.disconnect()
      const byKind: Record<string, number> = {}
      for (const m of mutations) {
        const key = m.type === 'attributes' ? `attr:${m.attributeName}` : m.type === 'childList' ? `list(+${m.addedNodes.length}-${m.removedNodes.length})` : m.type
        byKind[key] = (byKind[key] ?? 0) + 1
      }
      records.push(`${value} polylines=${group.querySelectorAll('polyline:not([aria-hidden])').length} ${JSON.stringify(byKind)}`)
    }
    return { changes: records.join('\n'), windows }
  }, STEPS)
}

/**
 * A processor profile of another pass of the steps, inside their windows: the functions
 * that took most per step, by themselves and with what they call, and the stacks written
 * beside the trace (profile-<size>.folded, in microseconds). Names are readable in a front
 * end built without minifying (npx vite build --minify false).
 */
async function scriptProfile(page: Page, cdp: CDPSession, tag: string): Promise<string[]> {
  let windows: [number, number][] = []
  const samples = await profileWhile(page, cdp, 100, async () => (windows = (await steps(page)).windows))
  const inside = samples.filter((sample) => windows.some(([from, to]) => sample.at >= from && sample.at < to))
  // The stacks, root first, with their time, in the folded form that flame graph tools read.
  const folded = new Map<string, number>()
  for (const sample of inside) {
    const stack = sample.stack.map(frameName).reverse().join(';')
    folded.set(stack, (folded.get(stack) ?? 0) + sample.ms)
  }
  writeFileSync(`${folder}/profile-${tag}.folded`, [...folded].map(([stack, ms]) => `${stack} ${Math.round(ms * 1000)}`).join('\n'))
  const n = windows.length
  const perStep = (ms: number) => `${(ms / n).toFixed(2)} ms`
  const busy = windows.reduce((sum, [from, to]) => sum + busyBetween(inside, from, to), 0)
  return [
    `  profile: busy ${perStep(busy)} of ${perStep(windows.reduce((sum, [from, to]) => sum + to - from, 0))} per step`,
    ...functionLines(inside, perStep, '    '),
  ]
}

async function profile(path: string, persons: number): Promise<void> {
  const { context, page } = await openViewMenuOnMapTree(session, path)
  await page.getByRole('menuitem', { name: /^Kaart/ }).click()
  await page.locator('[data-part="map-markers"] > g').first().waitFor({ state: 'attached' })
  await page.getByRole('switch', { name: 'Migratielijnen' }).click()
  await page.locator('[data-part="map-routes"] polyline').first().waitFor({ state: 'attached' })
  await page.locator('[data-part="time-slider"]').waitFor()
  if (process.env.SLIDER_SCRIPT) await page.evaluate(process.env.SLIDER_SCRIPT)
  if (process.env.SLIDER_ROUTES) {
    // The drawn routes at several years, to compare one build with another.
    const drawn = await page.evaluate(async () => {
      const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
      const years = [Number(input.min), 1750, 1800, 1850, 1900, 1950, 2000, Number(input.max)]
      const out: string[] = []
      for (const year of years) {
        input.value = String(year)
        input.dispatchEvent(new Event('input'))
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
        // Lines are named once the slider rests and draws them smooth again.
        const lineGroup = document.querySelector('[data-part="map-route-lines"]')!
        while (lineGroup.hasAttribute('shape-rendering')) await new Promise((resolve) => setTimeout(resolve, 50))
        const rows = [...document.querySelectorAll('[data-part="map-routes"] polyline:not([aria-hidden])')].map((element) => {
          const style = getComputedStyle(element)
          return [element.getAttribute('points'), style.stroke, style.strokeWidth, style.strokeOpacity, style.strokeLinecap, style.strokeLinejoin, style.fill, element.getAttribute('aria-label')].join('|')
        })
        out.push(`${year} ${rows.length}`, ...rows.sort())
      }
      return out.join('\n')
    })
    writeFileSync(`${process.env.SLIDER_ROUTES}-${persons}.txt`, drawn)
    for (const year of [1750, 1800, 1850, 1900, 1950]) {
      await page.evaluate((year) => {
        const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
        input.value = String(year)
        input.dispatchEvent(new Event('input'))
        return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
      }, year)
      await page.locator('[data-part="map-svg"]').screenshot({ path: `${process.env.SLIDER_ROUTES}-${persons}-${year}.png`, animations: 'disabled' })
    }
    await context.close()
    return
  }
  await steps(page) // a first pass, so that the measured one finds the page warm
  const browser = session.browser
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'cc', 'v8'] })
  const { changes } = await steps(page)
  const buffer = await browser.stopTracing()
  mkdirSync(folder, { recursive: true })
  writeFileSync(`${folder}/trace-${process.env.SLIDER_TAG ?? ''}${persons}.json`, buffer)
  writeFileSync(`${folder}/changes-${persons}.txt`, changes)
  const events = (JSON.parse(buffer.toString()).traceEvents ?? JSON.parse(buffer.toString())) as any[]
  const threads = new Map<string, string>()
  for (const e of events) if (e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name)
  const mainKey = [...threads].find(([, n]) => n === 'CrRendererMain' )
  const marks = events.filter((e) => e.name === 'step-start' || e.name === 'step-end').sort((a, b) => a.ts - b.ts)
  const windows: [number, number][] = []
  for (let i = 0; i + 1 < marks.length; i++) if (marks[i].name === 'step-start' && marks[i + 1].name === 'step-end') windows.push([marks[i].ts, marks[i + 1].ts])
  const mainPid = marks[0]?.pid
  const inWindow = (ts: number) => windows.some(([a, b]) => ts >= a && ts <= b)
  // How much of the span from `start` for `dur` lies in the steps' windows.
  const windowed = (start: number, dur: number) => windows.reduce((sum, [a, b]) => sum + Math.max(0, Math.min(b, start + dur) - Math.max(a, start)), 0)
  // Self time per event name on the renderer's main thread, the part of each event inside the
  // windows less that of its children: the task that runs the step's frame begins before the
  // step's mark, and its script (the input's handlers and the microtasks after them) is its
  // own time, not that of an event of its own. The other threads' events count whole when
  // they begin in a window, as the raster of a frame runs after it.
  const self = new Map<string, number>()
  const raster = new Map<string, number>()
  const perThread = new Map<string, number>()
  const byThread = new Map<string, any[]>()
  for (const e of events) {
    if (e.ph !== 'X' || e.pid !== mainPid) continue
    const key = `${e.pid}:${e.tid}`
    const main = threads.get(key) === 'CrRendererMain'
    if (main ? windowed(e.ts, e.dur ?? 0) === 0 : !inWindow(e.ts)) continue
    if (!byThread.has(key)) byThread.set(key, [])
    byThread.get(key)!.push(e)
  }
  for (const [key, list] of byThread) {
    const name = threads.get(key) ?? key
    const main = name === 'CrRendererMain'
    const part = (e: any) => (main ? windowed(e.ts, e.dur) : e.dur)
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur)
    const stack: any[] = []
    for (const e of list) {
      while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop()
      if (stack.length) stack[stack.length - 1].child = (stack[stack.length - 1].child ?? 0) + part(e)
      else perThread.set(name, (perThread.get(name) ?? 0) + part(e))
      stack.push(e)
    }
    const target = main ? self : raster
    for (const e of list) {
      const label = `${main ? '' : name + ' '}${e.name}`
      target.set(label, (target.get(label) ?? 0) + part(e) - (e.child ?? 0))
    }
  }
  const n = windows.length
  const stages = new Map<string, number>()
  for (const [name, us] of self) {
    const stage = stageOf(name) ?? 'other'
    stages.set(stage, (stages.get(stage) ?? 0) + us)
  }
  const windowMs = windows.reduce((s, [a, b]) => s + b - a, 0) / n / 1000
  lines.push(`== ${persons} persons, ${n} steps, window ${windowMs.toFixed(1)} ms/step (main thread ${mainKey?.[1]})`)
  lines.push(`  raster per step ${([...raster].filter(([k]) => k.endsWith('DisplayItemList::Raster')).reduce((a, [, v]) => a + v, 0) / n / 1000).toFixed(1)} ms`)
  // Processor time (thread time), which a loaded machine stretches less than the wall time
  // above, of each tile rastered from the first step to the last.
  const [from, to] = [windows[0][0], windows[n - 1][1]]
  const tiles = events.filter((e) => e.ph === 'X' && e.pid === mainPid && e.name === 'DisplayItemList::Raster' && e.ts >= from && e.ts <= to).map((e) => (e.tdur ?? e.dur) / 1000)
  tiles.sort((a, b) => a - b)
  const tile = (q: number) => (tiles[Math.min(tiles.length - 1, Math.floor(q * tiles.length))] ?? 0).toFixed(1)
  lines.push(`  raster processor per step ${(tiles.reduce((a, b) => a + b, 0) / n).toFixed(1)} ms over ${(tiles.length / n).toFixed(1)} tiles; a tile's median ${tile(0.5)}, 90th ${tile(0.9)}, largest ${tile(1)} ms`)
  for (const [stage, us] of [...stages].sort((a, b) => b[1] - a[1])) lines.push(`  stage ${stage}: ${(us / n / 1000).toFixed(2)} ms`)
  for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) lines.push(`    ${name}: ${(us / n / 1000).toFixed(2)} ms`)
  for (const [name, us] of [...perThread].sort((a, b) => b[1] - a[1]).slice(0, 8)) lines.push(`  thread ${name}: ${(us / n / 1000).toFixed(2)} ms`)
  for (const [name, us] of [...raster].sort((a, b) => b[1] - a[1]).slice(0, 12)) lines.push(`    ${name}: ${(us / n / 1000).toFixed(2)} ms`)
  lines.push(...(await scriptProfile(page, await context.newCDPSession(page), `${process.env.SLIDER_TAG ?? ''}${persons}`)))
  await context.close()
}

describe('map slider trace', () => {
  bench(
    'map-slider-trace',
    async () => {
      for (const persons of SIZES) await profile(await mapTreeOnDisk(session.backend, persons), persons)
    },
    runOnce(lines),
  )
})
