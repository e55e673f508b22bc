// Large texts as UTF-8 bytes. Chromium encodes a text of tens of megabytes several
// times quicker with encodeInto into one buffer than with encode (53 MB: 0.55 s
// against 1.3 to 1.8 s on a busy machine), so the bytes are written in place.

const encoder = new TextEncoder()

/** The UTF-8 bytes of the text, after the given leading bytes. */
export function utf8Bytes(text: string, leading: Uint8Array = new Uint8Array(0)): Uint8Array {
  // Room for text of single-byte characters and a little more; grown when the text needs it.
  let bytes = new Uint8Array(leading.length + text.length + (text.length >> 4) + 16)
  bytes.set(leading)
  let read = 0
  let written = leading.length
  for (;;) {
    // encodeInto writes whole characters only: a pair of surrogates is never cut.
    const done = encoder.encodeInto(read === 0 ? text : text.slice(read), bytes.subarray(written))
    read += done.read
    written += done.written
    if (read >= text.length) return bytes.subarray(0, written)
    // Every code unit left takes at most three bytes.
    const grown = new Uint8Array(written + (text.length - read) * 3)
    grown.set(bytes.subarray(0, written))
    bytes = grown
  }
}
