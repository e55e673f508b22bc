import { describe, expect, it } from 'vitest'
import type { MapPlace } from '../data/mapPlaces'
import type { Basemap } from '../view/basemap'
import { buildScenePage, compactScene, contentSecurityPolicy, SceneError, type PageOptions, type Scene } from './scenePage'

const place = (name: string): MapPlace => ({
  id: name,
  name,
  lat: 53.123456,
  lon: 5.987654,
  placeType: null,
  category: 'birth',
  total: 3,
  persons: 2,
  firstYear: 1850,
  lastYear: 1900,
  byType: { BIRT: 3 },
})

const land: Basemap = {
  type: 'FeatureCollection',
  features: [
    {
      type: 'Feature',
      properties: { lx: 5, ly: 52, nl: 'Nederland', en: 'Netherlands' },
      geometry: {
        type: 'MultiPolygon',
        coordinates: [
          [[[3.001, 51.001], [3.002, 51.002], [7, 51], [7, 53], [3, 51]]],
          [[[1, 1], [1, 1], [2, 2]]],
        ],
      },
    },
  ],
}

const scene = (places: MapPlace[], patch: Partial<Scene> = {}): Scene => ({
  kind: 'map',
  places,
  routes: null,
  land,
  placeDetail: (p) => `${p.total} events`,
  shapes: { birth: 'M0,0Z', marriage: 'M0,0Z', migration: 'M0,0Z', death: 'M0,0Z', burial: 'M0,0Z', other: 'M0,0Z' },
  colors: { birth: '#0a0', marriage: '#a0a', migration: '#00a', death: '#555', burial: '#a50', other: '#aa0' },
  tracks: ['#111', '#222', '#333', '#444', '#555', '#666', '#777', '#888'],
  flow: '#1f6b50',
  ...patch,
})

const options: PageOptions = {
  title: 'Smit & <Zonen>: Map',
  lang: 'en',
  theme: { bg: '#f0eeea', panel: '#ffffff', ink: '#1c1b18', ink2: '#5c5952', ink3: '#8e8a82', line: '#d6d3cc', acc: '#1f6b50' },
  strings: { noscript: 'This page needs JavaScript to show the view.' },
  attribution: 'Map: Natural Earth',
}

const dataBlock = (html: string) => /<script type="application\/json" id="scene">([\s\S]*?)<\/script>/.exec(html)![1]

describe('the exported map page', () => {
  it('keeps a place name that holds a script end tag, and line separators, inside the data block', () => {
    const hostile = '</script><script>alert(1)</script>\u2028\u2029&'
    const { html } = buildScenePage(scene([place(hostile)]), options)
    const block = dataBlock(html)
    expect(block).not.toMatch(/[<>&\u2028\u2029]/)
    expect(JSON.parse(block).map.places[0].n).toBe(hostile)
    expect(html.match(/<script/g)).toHaveLength(2)
  })

  it('escapes the title and carries the content security policy', () => {
    const { html } = buildScenePage(scene([place('Sneek')]), options)
    expect(html).toContain('<title>Smit &amp; &lt;Zonen&gt;: Map</title>')
    expect(html).toContain(`<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy}">`)
    expect(JSON.parse(dataBlock(html))).toMatchObject({ v: 1, kind: 'map', title: options.title, lang: 'en' })
  })

  it('rounds places and land and leaves out repeated points and rings of fewer than three points', () => {
    const map = compactScene(scene([place('Sneek')]), '')
    expect(map.places[0]).toEqual({ n: 'Sneek', lat: 53.1235, lon: 5.9877, c: 'birth', k: 3, d: '3 events' })
    expect(map.land).toEqual([[[3, 51, 7, 51, 7, 53, 3, 51]], []])
    expect(map.lines).toEqual([])
  })

  it('refuses a view without places', () => {
    expect(() => buildScenePage(scene([]), options)).toThrow(expect.objectContaining({ code: 'empty' }))
  })

  it('writes a page of exactly the limit and refuses one byte more', () => {
    const { bytes } = buildScenePage(scene([place('Sneek')]), options)
    expect(buildScenePage(scene([place('Sneek')]), { ...options, maxBytes: bytes }).bytes).toBe(bytes)
    const tooLarge = () => buildScenePage(scene([place('Sneek')]), { ...options, maxBytes: bytes - 1 })
    expect(tooLarge).toThrow(SceneError)
    expect(tooLarge).toThrow(`export is ${bytes} bytes`)
  })

  it('drops the earth image of a globe page first when that brings it under the limit', () => {
    const globe = scene([place('Sneek')], { kind: 'globe', earth: 'A'.repeat(4000) })
    const withEarth = buildScenePage(globe, options)
    expect(JSON.parse(dataBlock(withEarth.html)).map.earth).toHaveLength(4000)
    const smaller = buildScenePage(globe, { ...options, maxBytes: withEarth.bytes - 1 })
    expect(JSON.parse(dataBlock(smaller.html)).map.earth).toBeUndefined()
    expect(JSON.parse(dataBlock(buildScenePage(scene([place('Sneek')], { kind: 'globe', earth: 'not base64!' }), options).html)).map.earth).toBeUndefined()
  })
})
