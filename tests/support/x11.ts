// The desktop windows on the test's X display: finding, clicking, typing, screenshots
// and the close request of a title bar. Needs xdotool, ImageMagick and python3.
import { execFileSync } from 'node:child_process'
import { fileURLToPath } from 'node:url'

const closeRequestHelper = fileURLToPath(new URL('./x11_close_request.py', import.meta.url))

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

/** A click at a point of the window's content; the pointer then rests in the screen's corner, raising no tooltip. */
export function clickAt(window: string, x: number, y: number): void {
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y)), 'click', '1'])
  run('xdotool', ['mousemove', '1919', '1079'])
}

/** Turns the mouse wheel over a point of the window's content: `notches` down, or up when negative. */
export function scrollAt(window: string, x: number, y: number, notches: number): void {
  const button = notches < 0 ? '4' : '5'
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y)), 'click', '--repeat', String(Math.abs(notches)), '--delay', '50', button])
  run('xdotool', ['mousemove', '1919', '1079'])
}

/** Rests the pointer on a point of the window's content, for what shows on hover. */
export function hoverAt(window: string, x: number, y: number): void {
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y))])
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
 * What the screen shows of the window. The screen's own picture, cut to the window:
 * asked for its content, a web view window answers with parts not yet drawn.
 */
export function screenshot(window: string, file: string): void {
  const { x, y, width, height } = geometry(window)
  run('import', ['-window', 'root', '-crop', `${width}x${height}+${x}+${y}`, '+repage', file])
}

/** The mean lightness of an image, 0 (black) to 1 (white). */
export function meanLightness(file: string): number {
  return Number(run('convert', [file, '-colorspace', 'Gray', '-format', '%[fx:mean]', 'info:']))
}

/** True for an image of one colour: a window whose page has not painted yet. */
export function isBlank(file: string): boolean {
  return Number(run('convert', [file, '-colorspace', 'Gray', '-format', '%[fx:standard_deviation]', 'info:'])) < 0.005
}

/** How far two images of the same size differ, 0 (equal) to 1. */
export function difference(a: string, b: string): number {
  try {
    run('compare', ['-metric', 'RMSE', a, b, 'null:'])
    return 0
  } catch (failure) {
    // compare answers 1 when the images differ and prints "absolute (normalised)" on stderr.
    const text = String((failure as { stderr?: unknown }).stderr ?? '')
    const match = /\(([\d.e-]+)\)/.exec(text)
    if (!match) throw failure
    return Number(match[1])
  }
}

export function requestClose(window: string): void {
  run('python3', [closeRequestHelper, window])
}
