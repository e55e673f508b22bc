// A PDF image taken straight from an opaque PNG: the compressed pixel rows of an 8-bit RGB
// PNG without interlacing are what a PDF image stream with PNG predictors holds, so a
// tile goes in as the canvas encoded it. The PDF library's own PNG support inflates,
// checks and deflates every image again in script, seconds per page of a large chart.
import type { jsPDF } from 'jspdf'
import { binaryText } from './binaryText'

/** The image format the library hands to `processPNGSTREAM`. */
export const pngStreamFormat = 'PNGSTREAM'

interface PngStream {
  width: number
  height: number
  /** The joined IDAT chunks: one zlib stream. */
  data: Uint8Array
}

const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]

/** The stream of a PNG's chunks (the file after its signature), when they hold 8-bit RGB without interlacing. */
function chunkStream(chunks: Uint8Array): PngStream | null {
  const view = new DataView(chunks.buffer, chunks.byteOffset, chunks.byteLength)
  const chunkType = (at: number) => String.fromCharCode(...chunks.subarray(at + 4, at + 8))
  if (chunks.length < 25 || chunkType(0) !== 'IHDR') return null
  const [depth, colour, compression, filter, interlace] = chunks.subarray(16, 21)
  if (depth !== 8 || colour !== 2 || compression !== 0 || filter !== 0 || interlace !== 0) return null
  const parts: Uint8Array[] = []
  for (let at = 0; at + 8 <= chunks.length; at += 12 + view.getUint32(at)) {
    if (chunkType(at) === 'IDAT') parts.push(chunks.subarray(at + 8, at + 8 + view.getUint32(at)))
  }
  const data = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0))
  let offset = 0
  for (const part of parts) {
    data.set(part, offset)
    offset += part.length
  }
  return { width: view.getUint32(8), height: view.getUint32(12), data }
}

/**
 * The bytes `addImage` takes in this format for a PNG that can go in as it is: its chunks
 * without the signature, so that the library does not take them for a PNG of its own
 * handling. Null for any other PNG.
 */
export function pngStreamBytes(png: Uint8Array): Uint8Array | null {
  if (!signature.every((byte, i) => png[i] === byte)) return null
  const chunks = png.subarray(signature.length)
  return chunkStream(chunks) ? chunks : null
}

/** Teaches the library the format, as its image plug-ins do. */
export function addPngStreamFormat(api: typeof jsPDF.API): void {
  Object.assign(api, {
    [`process${pngStreamFormat}`](chunks: Uint8Array, index: number, alias: string) {
      const stream = chunkStream(chunks)
      if (!stream) return undefined
      return {
        alias,
        index,
        data: binaryText(stream.data),
        filter: 'FlateDecode',
        decodeParameters: `/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns ${stream.width}`,
        colorSpace: 'DeviceRGB',
        bitsPerComponent: 8,
        width: stream.width,
        height: stream.height,
      }
    },
  })
}
