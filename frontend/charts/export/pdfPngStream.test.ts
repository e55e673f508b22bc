import { crc32, inflateSync } from 'node:zlib'
import { describe, expect, it } from 'vitest'
import { gradientPng } from '../../../tests/e2e/support/pngFile'
import { addPngStreamFormat, pngStreamBytes, pngStreamFormat } from './pdfPngStream'

// The IHDR fields sit after the 8-byte signature, the chunk's length and type and the two sizes.
const withHeaderByte = (png: Buffer, field: 'depth' | 'colour' | 'interlace', value: number) => {
  const changed = Buffer.from(png)
  changed[24 + { depth: 0, colour: 1, interlace: 4 }[field]] = value
  return new Uint8Array(changed)
}

function chunk(type: string, data: Buffer): Buffer {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data])
  const sized = Buffer.alloc(4)
  sized.writeUInt32BE(data.length)
  const check = Buffer.alloc(4)
  check.writeUInt32BE(crc32(body))
  return Buffer.concat([sized, body, check])
}

/** The PNG with its one IDAT chunk cut in two, as engines write large pictures. */
function withSplitData(png: Buffer): Uint8Array {
  const header = png.subarray(0, 33)
  const length = png.readUInt32BE(33)
  const data = png.subarray(41, 41 + length)
  const half = Math.floor(length / 2)
  return new Uint8Array(Buffer.concat([header, chunk('IDAT', data.subarray(0, half)), chunk('IDAT', data.subarray(half)), png.subarray(41 + length + 4)]))
}

describe('a PNG taken into a PDF as it is', () => {
  it.each([
    ['an alpha channel', withHeaderByte(gradientPng(4, 3, 1), 'colour', 6)],
    ['16 bits a sample', withHeaderByte(gradientPng(4, 3, 1), 'depth', 16)],
    ['interlacing', withHeaderByte(gradientPng(4, 3, 1), 'interlace', 1)],
    ['no PNG signature', new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg"/>')],
    ['too few bytes', new Uint8Array(gradientPng(4, 3, 1)).subarray(0, 20)],
  ])('is refused with %s, so the library handles it', (_, bytes) => {
    expect(pngStreamBytes(bytes)).toBeNull()
  })

  it('gives the library the pixel rows of an 8-bit RGB PNG, with the predictors that decode them', () => {
    const bytes = pngStreamBytes(withSplitData(gradientPng(4, 3, 1)))!
    const api: Record<string, unknown> = {}
    addPngStreamFormat(api as never)
    const image = (api[`process${pngStreamFormat}`] as (b: Uint8Array, i: number, a: string) => Record<string, unknown>)(bytes, 2, 'tile1')
    expect(image).toMatchObject({ alias: 'tile1', index: 2, width: 4, height: 3, colorSpace: 'DeviceRGB', bitsPerComponent: 8, filter: 'FlateDecode' })
    expect(image.decodeParameters).toBe('/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 4')
    // Each of the three rows: its filter byte, then four pixels of three bytes.
    expect(inflateSync(Buffer.from(image.data as string, 'latin1'))).toHaveLength(3 * (1 + 4 * 3))
  })
})
