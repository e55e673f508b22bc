// Recognises an import file by its first bytes.
import { isGedcomX } from '../convert'

export type SniffedFormat = 'zip' | 'gzip' | 'gramps' | 'gedcomx' | 'gedcom'

const HEAD_BYTES = 4096
/** Every version of the Gramps XML namespace begins with this. */
const GRAMPS_NAMESPACE = 'gramps-project.org/xml'
const DATABASE_ELEMENT = /<database(?![\w.:-])/

/** The bytes as UTF-8 (invalid bytes become U+FFFD) without a leading byte-order mark. */
export function decodeUtf8(bytes: Uint8Array): string {
  return new TextDecoder('utf-8', { ignoreBOM: false }).decode(bytes)
}

function parsesAsGedcomX(bytes: Uint8Array): boolean {
  try {
    return isGedcomX(JSON.parse(decodeUtf8(bytes)))
  } catch {
    return false
  }
}

export function sniffImportFormat(bytes: Uint8Array): SniffedFormat {
  if (bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 0x03 && bytes[3] === 0x04) return 'zip'
  if (bytes[0] === 0x1f && bytes[1] === 0x8b) return 'gzip'
  const head = decodeUtf8(bytes.subarray(0, HEAD_BYTES)).replace(/^\uFEFF/, '').trimStart()
  if (head.startsWith('<') && DATABASE_ELEMENT.test(head) && head.includes(GRAMPS_NAMESPACE)) return 'gramps'
  if (head.startsWith('{') && parsesAsGedcomX(bytes)) return 'gedcomx'
  return 'gedcom'
}
