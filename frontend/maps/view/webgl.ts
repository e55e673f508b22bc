// Whether this computer can draw WebGL 2: a context on a new canvas, unless the user
// turned WebGL off for the map or the vector map already failed in this program run.

/** "off" turns the vector map off in favour of the SVG map; the program only reads it. */
export const webglStorageKey = 'verdalin.webgl'

let tested: boolean | null = null
let failed = false

function storedOff(): boolean {
  try {
    return localStorage.getItem(webglStorageKey) === 'off'
  } catch {
    return false
  }
}

/** After a renderer problem every later map of this program run is the SVG map. */
export function markWebglFailed(): void {
  failed = true
}

export function webglAvailable(): boolean {
  if (failed || storedOff()) return false
  if (tested === null) {
    try {
      const context = document.createElement('canvas').getContext('webgl2')
      tested = context !== null
      context?.getExtension('WEBGL_lose_context')?.loseContext()
    } catch {
      tested = false
    }
  }
  return tested
}
