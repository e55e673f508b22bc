// The desktop windows on the test's X display: finding, clicking, typing, screenshots
// and the close request of a title bar. Needs xdotool, ImageMagick and python3.
import { execFileSync } from 'node:child_process'
import { fileURLToPath } from 'node:url'

const closeRequestHelper = fileURLToPath(new URL('./x11_close_request.py', import.meta.url))

const run = (tool: string, args: string[]) => execFileSync(tool, args, { encoding: 'utf8' }).trim()

/** Visible windows titled exactly `title`. */
export function windowsTitled(title: string): string[] {
  try {
    return run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`]).split('\n').filter(Boolean)
  } catch {
    // xdotool answers 1 when it finds nothing.
    return []
  }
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

/** A click at a point of the window's content. */
export function clickAt(window: string, x: number, y: number): void {
  run('xdotool', ['mousemove', '--window', window, String(Math.round(x)), String(Math.round(y)), 'click', '1'])
}

export function pressKeys(window: string, keys: string): void {
  run('xdotool', ['windowfocus', '--sync', window, 'key', '--clearmodifiers', keys])
}

export function moveWindow(window: string, x: number, y: number): void {
  run('xdotool', ['windowmove', window, String(x), String(y)])
}

export function screenshot(window: string, file: string): void {
  run('import', ['-window', window, file])
}

/** The mean lightness of an image, 0 (black) to 1 (white). */
export function meanLightness(file: string): number {
  return Number(run('convert', [file, '-colorspace', 'Gray', '-format', '%[fx:mean]', 'info:']))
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
