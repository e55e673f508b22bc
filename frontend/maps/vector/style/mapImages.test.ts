import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { testColours } from '../../../../tests/support/mapStyleEval'
import { categoryStyles } from '../../view/categoryStyles'
import { drawMapImage, mapImageResolver, maxImageText, parseMapImageName } from './mapImages'

describe('parseMapImageName', () => {
  it.each([
    ['pin:birth:', { kind: 'pin', category: 'birth', sign: '' }],
    ['pin:burial:†', { kind: 'pin', category: 'burial', sign: '†' }],
    ['pin:other:a:b', { kind: 'pin', category: 'other', sign: 'a:b' }],
    ['pin:birth', null],
    ['pin:toString:', null],
    ['pin::', null],
    ['place:l:Utrecht', { kind: 'place', size: 'l', text: 'Utrecht' }],
    ['place:s:Kamp: Oost', { kind: 'place', size: 's', text: 'Kamp: Oost' }],
    ['place:m::', { kind: 'place', size: 'm', text: ':' }],
    ['place:x:Utrecht', null],
    ['place:l:', null],
    ['place:Utrecht', null],
    ['label:Saint-Martin: partie française', { kind: 'label', text: 'Saint-Martin: partie française' }],
    ['label:', null],
    ['count:999', { kind: 'count', text: '999' }],
    ['count:1.5k', { kind: 'count', text: '1.5k' }],
    ['count:12k', { kind: 'count', text: '12k' }],
    ['count:1.55k', null],
    ['count:-1', null],
    ['count:12k:', null],
    ['count:', null],
    ['PIN:birth:', null],
    ['marker:birth:', null],
    ['nothing', null],
    ['', null],
  ])('%j', (name, expected) => {
    expect(parseMapImageName(name)).toEqual(expected)
  })

  it.each([
    ['a text of the longest length stays whole', 'x'.repeat(maxImageText), 'x'.repeat(maxImageText)],
    ['one character more is cut with an ellipsis', 'x'.repeat(maxImageText + 1), `${'x'.repeat(maxImageText - 1)}…`],
    ['a very long name is cut', 'x'.repeat(100_000), `${'x'.repeat(maxImageText - 1)}…`],
    ['characters outside the basic plane are never split', '𝔘'.repeat(maxImageText + 1), `${'𝔘'.repeat(maxImageText - 1)}…`],
  ])('%s', (_name, text, shown) => {
    expect(parseMapImageName(`label:${text}`)).toEqual({ kind: 'label', text: shown })
    expect(parseMapImageName(`place:l:${text}`)).toEqual({ kind: 'place', size: 'l', text: shown })
  })
})

type Drawn = { op: string; text?: string; font?: string; style?: unknown; lineWidth?: number; lineJoin?: string; shadow?: string; x?: number; y?: number }

// A canvas that measures every character 0.5 em wide, records what is drawn with the state it
// was drawn in, and forgets that state when resized, as a real canvas does.
function recordingCanvas() {
  const drawn: Drawn[] = []
  const fresh = () => ({ font: '10px sans-serif', fillStyle: '#000000', strokeStyle: '#000000', lineWidth: 1, lineJoin: 'miter', shadowColor: 'rgba(0, 0, 0, 0)', shadowBlur: 0, shadowOffsetY: 0, textAlign: 'start', textBaseline: 'alphabetic' })
  let state = fresh()
  const size = { width: 300, height: 150 }
  const fontPixels = () => Number(/([\d.]+)px/.exec(state.font)![1])
  const context = {
    get state() {
      return state
    },
    measureText: (text: string) => ({ width: Array.from(text).length * fontPixels() * 0.5 }),
    strokeText: (text: string, x: number, y: number) => drawn.push({ op: 'strokeText', text, font: state.font, style: state.strokeStyle, lineWidth: state.lineWidth, lineJoin: state.lineJoin, x, y }),
    fillText: (text: string, x: number, y: number) => drawn.push({ op: 'fillText', text, font: state.font, style: state.fillStyle, x, y }),
    stroke: (path: { d: string }) => drawn.push({ op: 'stroke', text: path.d, style: state.strokeStyle, lineWidth: state.lineWidth, lineJoin: state.lineJoin, shadow: `${state.shadowColor} ${state.shadowBlur} ${state.shadowOffsetY}` }),
    fill: (path: { d: string }) => drawn.push({ op: 'fill', text: path.d, style: state.fillStyle, shadow: state.shadowColor }),
    translate: (x: number, y: number) => drawn.push({ op: 'translate', x, y }),
    scale: (x: number, y: number) => drawn.push({ op: 'scale', x, y }),
    setTransform: () => drawn.push({ op: 'setTransform' }),
    getImageData: (_x: number, _y: number, width: number, height: number) => ({ width, height, data: new Uint8ClampedArray(width * height * 4) }),
  }
  const proxy = new Proxy(context, {
    get: (target, key) => (key in target ? target[key as keyof typeof target] : state[key as keyof typeof state]),
    set: (_target, key, value) => {
      ;(state as Record<string, unknown>)[key as string] = value
      return true
    },
  })
  const canvas = {
    get width() {
      return size.width
    },
    set width(value: number) {
      size.width = value
      state = fresh()
    },
    get height() {
      return size.height
    },
    set height(value: number) {
      size.height = value
      state = fresh()
    },
    getContext: () => proxy,
  }
  return { canvas: canvas as unknown as HTMLCanvasElement, drawn }
}

describe('drawMapImage', () => {
  beforeEach(() => {
    vi.stubGlobal(
      'Path2D',
      class {
        constructor(readonly d: string) {}
      },
    )
  })
  afterEach(() => {
    vi.unstubAllGlobals()
  })

  const draw = (name: string, devicePixelRatio: number) => {
    const { canvas, drawn } = recordingCanvas()
    const result = drawMapImage(name, testColours, devicePixelRatio, () => canvas)
    return { result, drawn, size: result && [result.image.width, result.image.height] }
  }
  const family = "system-ui, -apple-system, 'Segoe UI', sans-serif"

  it.each([
    // name, device pixel ratio, font, colour, width (0.5 em per character + 2 × padding), height
    ['label:Duitsland', 1, `500 11px ${family}`, testColours.label, Math.ceil(9 * 5.5 + 6), Math.ceil(1.4 * 11) + 6],
    ['place:l:Utrecht', 2, `600 26px ${family}`, testColours.ink, Math.ceil(7 * 13 + 12), Math.ceil(1.4 * 13 * 2) + 12],
    ['place:m:Zeist', 1.4, `600 12px ${family}`, testColours.ink, Math.ceil(5 * 6 + 6), Math.ceil(1.4 * 12) + 6],
    ['place:s:Oud', 0.5, `500 11px ${family}`, testColours.ink, Math.ceil(3 * 5.5 + 6), Math.ceil(1.4 * 11) + 6],
  ])('%s at pixel ratio %s is drawn centred with a halo under the text', (name, ratio, font, fill, width, height) => {
    const { result, drawn, size } = draw(name, ratio)
    const wholeRatio = Math.max(1, Math.round(ratio))
    expect(result!.pixelRatio).toBe(wholeRatio)
    expect(size).toEqual([width, height])
    const text = name.slice(name.lastIndexOf(':') + 1)
    expect(drawn).toEqual([
      { op: 'strokeText', text, font, style: testColours.halo, lineWidth: 3 * wholeRatio, lineJoin: 'round', x: width / 2, y: height / 2 },
      { op: 'fillText', text, font, style: fill, x: width / 2, y: height / 2 },
    ])
  })

  it('draws a count in the marker ink without a halo', () => {
    const { drawn, size } = draw('count:1.5k', 2)
    expect(size).toEqual([Math.ceil(4 * 11.5 + 12), Math.ceil(1.4 * 11.5 * 2) + 12])
    expect(drawn).toEqual([{ op: 'fillText', text: '1.5k', font: `600 23px ${family}`, style: testColours.markerInk, x: size![0] / 2, y: size![1] / 2 }])
  })

  it('keeps the image of a very long name small', () => {
    const { size } = draw(`place:l:${'Llanfair'.repeat(10_000)}`, 2)
    expect(size![0]).toBe(Math.ceil(maxImageText * 13 + 12))
  })

  it.each([1, 2, 3])('draws a cemetery pin at pixel ratio %i: the burial shape with a shadowed white outline and the sign', (ratio) => {
    const { result, drawn, size } = draw('pin:burial:†', ratio)
    const side = 26 * ratio
    expect([size, result!.pixelRatio]).toEqual([[side, side], ratio])
    const shape = categoryStyles.burial.shape
    expect(drawn).toEqual([
      { op: 'translate', x: side / 2, y: side / 2 - ratio },
      { op: 'scale', x: 0.3 * side, y: 0.3 * side },
      { op: 'stroke', text: shape, style: '#ffffff', lineWidth: 0.34, lineJoin: 'round', shadow: `rgba(0, 0, 0, 0.45) ${3 * ratio} ${1.5 * ratio}` },
      { op: 'fill', text: shape, style: testColours.categories.burial, shadow: 'transparent' },
      { op: 'setTransform' },
      { op: 'fillText', text: '†', font: `bold ${12 * ratio}px ${family}`, style: testColours.markerInk, x: side / 2, y: side / 2 - ratio },
    ])
  })

  it('draws a pin without a sign as its shape alone', () => {
    const { drawn } = draw('pin:birth:', 1)
    expect(drawn.map((each) => each.op)).toEqual(['translate', 'scale', 'stroke', 'fill'])
    expect(drawn[3]).toMatchObject({ text: categoryStyles.birth.shape, style: testColours.categories.birth })
  })

  it('resolves a missing image at the screen’s pixel ratio in the colours of the moment, and leaves foreign names alone', () => {
    vi.stubGlobal('devicePixelRatio', 2)
    const added: [string, number, number][] = []
    let colours = testColours
    const { canvas, drawn } = recordingCanvas()
    const resolve = mapImageResolver({ addImage: (name, image, { pixelRatio }) => added.push([name, image.width, pixelRatio]) }, () => colours, () => canvas)
    resolve('pin:death:')
    colours = { ...testColours, categories: { ...testColours.categories, death: '#123456' } }
    resolve('pin:death:')
    resolve('sprite:death')
    expect(added).toEqual([
      ['pin:death:', 52, 2],
      ['pin:death:', 52, 2],
    ])
    expect(drawn.filter((each) => each.op === 'fill').map((each) => each.style)).toEqual([testColours.categories.death, '#123456'])
  })

  it('makes no canvas for a name that is none of its own', () => {
    const maker = vi.fn()
    expect(drawMapImage('pin:nonsense:', testColours, 1, maker)).toBeNull()
    expect(maker).not.toHaveBeenCalled()
  })
})
