// A large call body as a Blob of its UTF-8 bytes, made without the copies Chromium makes
// of a fresh text (a 418 KB batch: about 27 ms as `new Blob([text])`, 11 ms this way).
import { blobBudget, type BlobBudget } from './blobBudget'

const encoder = new TextEncoder()
/** Kept from call to call: a new buffer of that size per call costs more than the encoding. */
let room = new Uint8Array(0)

/**
 * The text's UTF-8 bytes as a Blob, or the text itself when the Blobs not yet collected
 * leave no room for it. The Blob holds its own copy, so the room is free again on return.
 */
export function textBody(text: string, budget: BlobBudget = blobBudget): Blob | string {
  // Up to three bytes per UTF-16 unit; most texts are ASCII, so try the text's length first.
  if (room.length < text.length) room = new Uint8Array(text.length)
  let encoded = encoder.encodeInto(text, room)
  if (encoded.read < text.length) {
    room = new Uint8Array(text.length * 3)
    encoded = encoder.encodeInto(text, room)
  }
  return budget.blob([room.subarray(0, encoded.written)], encoded.written) ?? text
}
