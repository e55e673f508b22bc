import { describe, expect, it } from 'vitest'
import { assertImagesFit } from '../core/images'
import { compressJpegToLimit, prepareTranscriptionImage, type ScanIo } from './prepareImage'

/** A picture of the given size whose canvases record what is drawn and answer JPEGs of the given sizes per quality. */
function stubIo(width: number, height: number, fileBytes = 1000, jpegBytes: (quality: number) => number = () => 3000) {
  const drawn: { canvas: [number, number]; fill: string; source: number[] }[] = []
  const state = { closed: 0, path: '', type: '' }
  const io: ScanIo = {
    async readBytes(path) {
      state.path = path
      return new Uint8Array(fileBytes)
    },
    async decode(_bytes, type) {
      state.type = type
      return { width, height, close: () => void state.closed++ }
    },
    canvas(w, h) {
      const entry = { canvas: [w, h] as [number, number], fill: '', source: [] as number[] }
      drawn.push(entry)
      const context = {
        fillStyle: '',
        fillRect() {
          entry.fill = context.fillStyle as string
        },
        drawImage(_image: unknown, ...rect: number[]) {
          entry.source = rect
        },
      }
      return { getContext: () => context as never, toDataURL: (_type, quality) => `data:image/jpeg;base64,${'A'.repeat((jpegBytes(quality) * 4) / 3)}` }
    },
  }
  return { io, drawn, state }
}

const media = { id: 'm1', fileName: 'doop.png', mime: 'image/png' }

describe('preparing a scan', () => {
  it('sends a 1000×800 PNG as it is', async () => {
    const { io, drawn, state } = stubIo(1000, 800)
    const image = await prepareTranscriptionImage('/trees/jan//', media, io)
    expect(image).toMatchObject({ mediaId: 'm1', original: { width: 1000, height: 800 }, resized: false })
    expect(image.tiles).toEqual([{ mediaType: 'image/png', data: expect.any(String), width: 1000, height: 800 }])
    expect(atob(image.tiles[0].data)).toHaveLength(1000)
    expect([state.path, drawn, state.closed]).toEqual(['/trees/jan/media/doop.png', [], 1])
  })

  it.each([
    ['a 1000×800 TIFF', 1000, 800, 'image/tiff', [[0, 0, 1000, 800, 0, 0, 1000, 800]]],
    [
      'a 3000×2000 PNG',
      3000,
      2000,
      'image/png',
      [
        [0, 0, 1560, 2000, 0, 0, 947, 1214],
        [1440, 0, 1560, 2000, 0, 0, 947, 1214],
      ],
    ],
  ])('scales %s onto white JPEG tiles within the limits', async (_case, width, height, mime, sources) => {
    const { io, drawn, state } = stubIo(width, height)
    const image = await prepareTranscriptionImage('/trees/jan', { ...media, mime }, io)
    expect(image.resized).toBe(true)
    expect(drawn.map((entry) => entry.source)).toEqual(sources)
    expect(drawn.every((entry) => entry.fill === '#fff')).toBe(true)
    expect(image.tiles.map((tile) => [tile.mediaType, tile.width, tile.height])).toEqual(drawn.map((entry) => ['image/jpeg', ...entry.canvas]))
    expect(() => assertImagesFit(image)).not.toThrow()
    expect(state.closed).toBe(1)
  })

  it('declares a file without a type as octet-stream and releases the bitmap when drawing fails', async () => {
    const { io, state } = stubIo(3000, 2000, 1000, () => 4_000_000)
    await expect(prepareTranscriptionImage('/t', { ...media, mime: null as unknown as string }, io)).rejects.toThrow('image stays too large after compression')
    expect([state.type, state.closed]).toEqual(['application/octet-stream', 1])
  })

  it.each([
    [[4_000_000, 3_750_000], 0.8],
    [[4_000_000, 4_000_000, 4_000_000, 3_750_000], 0.5],
  ])('takes the first quality within the byte limit (%j)', (sizes, quality) => {
    const asked: number[] = []
    const canvas = {
      toDataURL: (_type: string, q: number) => {
        asked.push(q)
        return `data:image/jpeg;base64,${'A'.repeat((sizes[asked.length - 1] * 4) / 3)}`
      },
    }
    expect(compressJpegToLimit(canvas)).toHaveLength((3_750_000 * 4) / 3)
    expect(asked.at(-1)).toBe(quality)
  })
})
