// The desktop windows on the test's X display: finding, clicking, typing, screenshots
// and the close request of a title bar. Needs xdotool, ImageMagick and python3.
import { execFileSync } from 'node:child_process'
import { existsSync, readFileSync, writeFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'

const closeRequestHelper = fileURLToPath(new URL('./x11_close_request.py', import.meta.url))
const grabHelper = fileURLToPath(new URL('./x11_grab.py', import.meta.url))
// The system's own Python: a version manager's shim in the path can take a second to start, longer than the grab.
const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3'

const run = (tool: string, args: string[]) => execFileSync(tool, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim()

/** Tooltips and menus: windows that bypass the window manager, which can carry a window's title too. */
function isOverrideRedirect(window: string): boolean {
  try {
    return /Override Redirect State: yes/.test(run('xwininfo', ['-id', window]))
  } catch {
    // Gone meanwhile.
    return true
  }
}

/** Visible top-level windows titled exactly `title`. */
export function windowsTitled(title: string): string[] {
  let found: string[]
  try {
    found = run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`]).split('\n').filter(Boolean)
  } catch {
    // xdotool answers 1 when it finds nothing.
    return []
  }
  return found.filter((window) => !isOverrideRedirect(window))
}

export interface Geometry {
  x: number
  y: number
  width: number
  height: number
}

export function geometry(window: string): Geometry {
  const values = Object.fromEntries(
    run('xdotool', ['getwindowgeometry', '--shell', window])
      .split('\n')
      .map((line) => line.split('=') as [string, string]),
  )
  return { x: Number(values.X), y: Number(values.Y), width: Number(values.WIDTH), height: Number(values.HEIGHT) }
}

/**
 * A click at a point of the window's content; the pointer then rests in the screen's corner, raising no tooltip.
 * The pointer rests on the point a moment first, as a hand's would: on a loaded machine a press that followed the
 * move at once was now and then lost by the web view.
 */
export function clickAt(window: string, x: number, y: number): void {
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y)), 'sleep', '0.15', 'click', '1'])
  run('xdotool', ['mousemove', '1919', '1079'])
}

/** Turns the mouse wheel over a point of the window's content: `notches` down, or up when negative. */
export function scrollAt(window: string, x: number, y: number, notches: number): void {
  const button = notches < 0 ? '4' : '5'
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y)), 'click', '--repeat', String(Math.abs(notches)), '--delay', '50', button])
  run('xdotool', ['mousemove', '1919', '1079'])
}

/** Presses the left button at one point of the window's content, moves in steps to another and lets go. */
export function dragAt(window: string, from: { x: number; y: number }, to: { x: number; y: number }): void {
  const steps = [0.25, 0.5, 0.75, 1].flatMap((part) => [
    'mousemove', '--window', window, String(Math.round(from.x + (to.x - from.x) * part)), String(Math.round(from.y + (to.y - from.y) * part)), 'sleep', '0.05',
  ])
  run('xdotool', ['mousemove', '--window', window, String(Math.round(from.x)), String(Math.round(from.y)), 'sleep', '0.15', 'mousedown', '1', ...steps, 'mouseup', '1'])
  run('xdotool', ['mousemove', '1919', '1079'])
}

/** Rests the pointer on a point of the window's content, for what shows on hover. */
export function hoverAt(window: string, x: number, y: number): void {
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y))])
}

/** Gives the window the keyboard focus, as typing does: the web view shows a field's focus ring and caret only in a focused window. */
export function focusWindow(window: string): void {
  run('xdotool', ['windowfocus', '--sync', window])
}

export function pressKeys(window: string, keys: string): void {
  run('xdotool', ['windowfocus', '--sync', window, 'key', '--clearmodifiers', keys])
}

/** Types the text as a person would, one key at a time, into the focused field. */
export function typeText(window: string, text: string): void {
  run('xdotool', ['windowfocus', '--sync', window, 'type', '--delay', '60', text])
}

export function moveWindow(window: string, x: number, y: number): void {
  run('xdotool', ['windowmove', window, String(x), String(y)])
}

export function resizeWindow(window: string, width: number, height: number): void {
  run('xdotool', ['windowsize', window, String(width), String(height)])
}

/**
 * What the screen shows of the window, kept as a PPM file (raw RGB): the tests only compare
 * screenshots, and PNG's encoding and ImageMagick's comparisons cost more than the waits
 * between them. The screen's own picture, cut to the window: asked for its content, a web
 * view window answers with parts not yet drawn.
 */
export function screenshot(window: string, file: string): void {
  const { x, y, width, height } = geometry(window)
  // -S: the helper needs nothing beyond the standard library, and site set-up costs more than the grab.
  const pixels = execFileSync(python, ['-S', grabHelper, String(x), String(y), String(width), String(height)], {
    stdio: ['ignore', 'pipe', 'pipe'],
    maxBuffer: 64 * 1024 * 1024,
  })
  writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), pixels]))
}

/** A screenshot as a PNG, for a person to look at. */
export function asPng(file: string, png: string): void {
  run('convert', [file, png])
}

interface Picture {
  width: number
  height: number
  rgb: Buffer
}

function readPicture(file: string): Picture {
  const bytes = readFileSync(file)
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 32).toString('latin1'))
  if (!header) throw new Error(`not a screenshot of ours: ${file}`)
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) }
}

/** A part of a screenshot, in the window's pixels. */
export interface Area {
  x: number
  y: number
  width: number
  height: number
}

function lightnessSpread(file: string, area?: Area): { mean: number; deviation: number } {
  const { width, height, rgb } = readPicture(file)
  const { x, y, width: across, height: down } = area ?? { x: 0, y: 0, width, height }
  let count = 0
  let sum = 0
  let squares = 0
  // Lightness of each pixel, 0 to 255, weighted as the eye sees the three colours.
  for (let row = Math.max(0, y); row < Math.min(height, y + down); row++) {
    for (let column = Math.max(0, x); column < Math.min(width, x + across); column++) {
      const i = (row * width + column) * 3
      const value = 0.2126 * rgb[i]! + 0.7152 * rgb[i + 1]! + 0.0722 * rgb[i + 2]!
      count++
      sum += value
      squares += value * value
    }
  }
  if (count === 0) throw new Error(`the area lies outside the screenshot: ${file}`)
  const mean = sum / count
  return { mean: mean / 255, deviation: Math.sqrt(Math.max(0, squares / count - mean * mean)) / 255 }
}

/** The mean lightness of a screenshot, or of an area of it, 0 (black) to 1 (white). */
export function meanLightness(file: string, area?: Area): number {
  return lightnessSpread(file, area).mean
}

/** True for a screenshot of one colour: a window whose page has not painted yet. */
export function isBlank(file: string): boolean {
  return lightnessSpread(file).deviation < 0.005
}

/**
 * How far two screenshots differ, 0 (equal) to 1: the root mean square of the colour differences,
 * over the whole picture or an area of it. Of different sizes they differ wholly.
 */
export function difference(a: string, b: string, area?: Area): number {
  const first = readPicture(a)
  const second = readPicture(b)
  if (first.width !== second.width || first.height !== second.height) return 1
  const { width, height } = first
  const { x, y, width: across, height: down } = area ?? { x: 0, y: 0, width, height }
  let count = 0
  let squares = 0
  for (let row = Math.max(0, y); row < Math.min(height, y + down); row++) {
    const start = (row * width + Math.max(0, x)) * 3
    const end = (row * width + Math.min(width, x + across)) * 3
    for (let i = start; i < end; i++) {
      const step = first.rgb[i]! - second.rgb[i]!
      squares += step * step
    }
    count += end - start
  }
  if (count === 0) throw new Error(`the area lies outside the screenshot: ${a}`)
  return Math.sqrt(squares / count) / 255
}

export function requestClose(window: string): void {
  run('python3', [closeRequestHelper, window])
}
