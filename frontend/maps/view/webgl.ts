// Whether this computer can draw WebGL 2: a context on a new canvas, unless the user
// turned WebGL off for the map.

/** "off" turns the vector map off in favour of the SVG map; the program only reads it. */
export const webglStorageKey = 'verdalin.webgl'

let tested: boolean | null = null

function storedOff(): boolean {
  try {
    return localStorage.getItem(webglStorageKey) === 'off'
  } catch {
    return false
  }
}

export function webglAvailable(): boolean {
  if (storedOff()) return false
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
