// One self-contained web page of the map: the scene as a JSON block, a small drawing
// program and its style sheet, loading nothing from anywhere and capped in size.
import type { MapCategory } from '../data/categories'
import type { MapPlace } from '../data/mapPlaces'
import type { RouteFeatures } from '../migration/routes'
import { featurePolygons, type Basemap } from '../view/basemap'
import { viewerStyle } from './viewerStyle'
import viewerProgram from './viewer.js?raw'

export const maxSceneBytes = 5_242_880

export class SceneError extends Error {
  constructor(
    readonly code: 'empty' | 'tooLarge',
    message: string,
  ) {
    super(message)
  }
}

export interface PageTheme {
  bg: string
  panel: string
  ink: string
  ink2: string
  ink3: string
  line: string
  acc: string
}

export interface Scene {
  kind: 'map' | 'globe'
  places: readonly MapPlace[]
  routes: RouteFeatures | null
  land: Basemap
  placeDetail: (place: MapPlace) => string
  shapes: Record<MapCategory, string>
  colors: Record<MapCategory, string>
  tracks: readonly string[]
  flow: string
  earth?: string
}

export interface PageOptions {
  title: string
  lang: 'en' | 'nl'
  theme: PageTheme
  strings: Record<string, string>
  attribution: string
  maxBytes?: number
}

const round = (value: number, digits: number) => Number(value.toFixed(digits))

/** Rings as flat lists of lon, lat at 2 decimals; repeated points and rings of fewer than 3 points left out. */
function compactLand(land: Basemap): number[][][] {
  return land.features.flatMap((feature) =>
    featurePolygons(feature).map((polygon) =>
      polygon.flatMap((ring) => {
        const flat: number[] = []
        for (const [lon, lat] of ring) {
          const x = round(lon, 2)
          const y = round(lat, 2)
          if (flat.length >= 2 && flat[flat.length - 2] === x && flat[flat.length - 1] === y) continue
          flat.push(x, y)
        }
        return flat.length >= 6 ? [flat] : []
      }),
    ),
  )
}

const base64 = /^[A-Za-z0-9+/]*={0,2}$/

export function compactScene(scene: Scene, attribution: string) {
  return {
    places: scene.places.map((place) => ({ n: place.name, lat: round(place.lat, 4), lon: round(place.lon, 4), c: place.category, k: place.total, d: scene.placeDetail(place) })),
    lines: (scene.routes?.lines.features ?? []).map((line) => ({
      p: line.geometry.coordinates.map(([lon, lat]) => [round(lon, 3), round(lat, 3)]),
      c: line.properties.c,
      w: line.properties.w,
      t: `${line.properties.from} → ${line.properties.to}`,
    })),
    stops: (scene.routes?.stops.features ?? []).map((stop) => ({
      lon: round(stop.geometry.coordinates[0], 3),
      lat: round(stop.geometry.coordinates[1], 3),
      c: stop.properties.c,
      n: stop.properties.name,
      y: stop.properties.year,
    })),
    land: compactLand(scene.land),
    shapes: scene.shapes,
    colors: scene.colors,
    tracks: scene.tracks,
    flow: scene.flow,
    attribution,
    ...(scene.kind === 'globe' && scene.earth && base64.test(scene.earth) ? { earth: scene.earth } : {}),
  }
}

const entities: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (char) => entities[char])
}

const scriptEscapes: Record<string, string> = { '<': '\\u003c', '>': '\\u003e', '&': '\\u0026', '\u2028': '\\u2028', '\u2029': '\\u2029' }

/** JSON that cannot end or open anything inside a script element. */
export function jsonForScript(value: unknown): string {
  return JSON.stringify(value).replace(/[<>&\u2028\u2029]/g, (char) => scriptEscapes[char])
}

export const contentSecurityPolicy = "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'"

function writePage(data: object, options: PageOptions): string {
  const vars = Object.entries(options.theme)
    .map(([name, value]) => `--${name}:${escapeHtml(value)}`)
    .join(';')
  return [
    '<!doctype html>',
    `<html lang="${escapeHtml(options.lang)}">`,
    '<head>',
    '<meta charset="utf-8">',
    '<meta name="viewport" content="width=device-width,initial-scale=1">',
    `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy}">`,
    `<title>${escapeHtml(options.title)}</title>`,
    `<style>:root{${vars}}${viewerStyle}</style>`,
    '</head>',
    '<body>',
    '<div id="app"></div>',
    `<noscript><p style="padding:24px">${escapeHtml(options.strings.noscript ?? '')}</p></noscript>`,
    `<script type="application/json" id="scene">${jsonForScript(data)}</script>`,
    `<script>${viewerProgram}</script>`,
    '</body>',
    '</html>',
  ].join('\n')
}

export function buildScenePage(scene: Scene, options: PageOptions): { html: string; bytes: number } {
  const map = compactScene(scene, options.attribution)
  if (map.places.length === 0) throw new SceneError('empty', 'nothing to export')
  const maxBytes = options.maxBytes ?? maxSceneBytes
  const data = (map: object) => ({ v: 1, kind: scene.kind, title: options.title, lang: options.lang, theme: options.theme, s: options.strings, map })
  const measure = (html: string) => new TextEncoder().encode(html).length
  let html = writePage(data(map), options)
  let bytes = measure(html)
  if (bytes > maxBytes && 'earth' in map) {
    const { earth: _dropped, ...withoutEarth } = map
    html = writePage(data(withoutEarth), options)
    bytes = measure(html)
  }
  if (bytes > maxBytes) throw new SceneError('tooLarge', `export is ${bytes} bytes`)
  return { html, bytes }
}
