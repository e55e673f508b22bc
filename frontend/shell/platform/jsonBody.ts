// A large call body as JSON written straight into the UTF-8 bytes of a Blob, a few
// hundred values at a time. Made as one text, a batch of thousands of rows is a text
// too large for the young objects: every batch's text went to the old ones, which a
// page holding a large import collects seldom and then at length.
import { grownBytes } from '@/shell/lib/grownBytes'
import { blobBudget, type BlobBudget } from './blobBudget'

/** Elements of a long list written as one piece: each piece's text stays among the young objects. */
export const ELEMENTS_PER_PIECE = 128

const encoder = new TextEncoder()
/** Kept from call to call: a new buffer of a body's size per call costs more than writing it. */
let room = new Uint8Array(1 << 16)

/** Writes `value`'s JSON after the `at` bytes already in the room; answers where it ends. */
function writeJson(value: unknown, at: number): number {
  if (Array.isArray(value)) {
    if (value.length > ELEMENTS_PER_PIECE) {
      let end = writeText('[', at)
      for (let from = 0; from < value.length; from += ELEMENTS_PER_PIECE) {
        const piece = JSON.stringify(value.slice(from, from + ELEMENTS_PER_PIECE))
        // The piece without its own brackets, a comma between pieces.
        if (from > 0) end = writeText(',', end)
        end = writeText(piece.slice(1, -1), end)
      }
      return writeText(']', end)
    }
    if (value.some(holdsList)) {
      let end = writeText('[', at)
      value.forEach((element, index) => {
        if (index > 0) end = writeText(',', end)
        // As JSON writes them, what has no JSON of its own is null in a list.
        end = hasJson(element) ? writeJson(element, end) : writeText('null', end)
      })
      return writeText(']', end)
    }
  } else if (isPlainObject(value) && Object.values(value).some(holdsList)) {
    let end = writeText('{', at)
    let first = true
    for (const [key, member] of Object.entries(value)) {
      if (!hasJson(member)) continue
      end = writeText(`${first ? '' : ','}${JSON.stringify(key)}:`, end)
      end = writeJson(member, end)
      first = false
    }
    return writeText('}', end)
  }
  return writeText(JSON.stringify(value), at)
}

/** Writes `text` after the `at` bytes already in the room; answers where it ends. */
function writeText(text: string, at: number): number {
  // Up to three bytes per UTF-16 unit.
  if (room.length - at < text.length * 3) room = grownBytes(room, at + text.length * 3, at)
  return at + encoder.encodeInto(text, room.subarray(at)).written
}

/** What JSON writes at all as a member of an object; the rest it leaves out. */
const hasJson = (value: unknown) => value !== undefined && typeof value !== 'function' && typeof value !== 'symbol'

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object') return false
  const prototype = Object.getPrototypeOf(value)
  return (prototype === Object.prototype || prototype === null) && typeof (value as { toJSON?: unknown }).toJSON !== 'function'
}

/** Whether a value holds a list, at any depth worth walking into piece by piece. */
function holdsList(value: unknown): boolean {
  if (Array.isArray(value)) return true
  return isPlainObject(value) && Object.values(value).some(holdsList)
}

/**
 * The value's JSON as the UTF-8 bytes of a Blob, or as bytes when the Blobs not yet
 * collected leave no room for it. The same JSON as `JSON.stringify` writes.
 */
export function jsonBody(value: unknown, budget: BlobBudget = blobBudget): Blob | Uint8Array<ArrayBuffer> {
  const end = writeJson(value, 0)
  return budget.blob([room.subarray(0, end)], end) ?? room.slice(0, end)
}
