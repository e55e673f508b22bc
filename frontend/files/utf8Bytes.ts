// Large texts as UTF-8 bytes. Chromium encodes a text of tens of megabytes several
// times quicker with encodeInto into one buffer than with encode (53 MB: 0.55 s
// against 1.3 to 1.8 s on a busy machine), so the bytes are written in place. A text
// held in parts is encoded part by part: joined first, it would be copied whole once more.

const encoder = new TextEncoder()

/** The UTF-8 bytes of the text, or of its parts one after another, after the given leading bytes. */
export function utf8Bytes(text: string | readonly string[], leading: Uint8Array = new Uint8Array(0)): Uint8Array {
  const parts = typeof text === 'string' ? [text] : text
  let units = 0
  for (const part of parts) units += part.length
  // Room for text of single-byte characters and a little more; grown when the text needs it.
  let bytes = new Uint8Array(leading.length + units + (units >> 4) + 16)
  bytes.set(leading)
  let written = leading.length
  for (const part of parts) {
    let read = 0
    for (;;) {
      // encodeInto writes whole characters only: a pair of surrogates is never cut.
      const done = encoder.encodeInto(read === 0 ? part : part.slice(read), bytes.subarray(written))
      read += done.read
      written += done.written
      units -= done.read
      if (read >= part.length) break
      // Every code unit left takes at most three bytes.
      const grown = new Uint8Array(written + units * 3)
      grown.set(bytes.subarray(0, written))
      bytes = grown
    }
  }
  return bytes.subarray(0, written)
}
