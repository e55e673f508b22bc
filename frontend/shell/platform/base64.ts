// Bytes as standard padded Base64 text and back, the form files and byte answers take on the channel.

// The engines' own Base64 (Chromium and WebKit have it, Node 20 not) turns a file of
// 30 MB around in tens of milliseconds, where the script loops below take a second.
interface NativeBase64 {
  fromBase64?: (text: string) => Uint8Array
  prototype: { toBase64?: (this: Uint8Array) => string }
}
const native = Uint8Array as unknown as NativeBase64

/** Standard padded Base64 of a byte buffer. */
export function bytesToBase64(bytes: Uint8Array): string {
  const toBase64 = native.prototype.toBase64
  if (toBase64) return toBase64.call(bytes)
  let text = ''
  // Chunks keep String.fromCharCode within the engine's argument limit.
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000))
  return btoa(text)
}

/** The bytes of standard Base64 text. */
export function base64ToBytes(text: string): Uint8Array {
  if (native.fromBase64) return native.fromBase64(text)
  const binary = atob(text)
  const bytes = new Uint8Array(binary.length)
  for (let at = 0; at < binary.length; at++) bytes[at] = binary.charCodeAt(at)
  return bytes
}

const ALPHABET = new TextEncoder().encode('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/')
const PAD = 61 // "="
let digitPairs: Uint16Array | null = null

/** Each 12-bit value as its two Base64 digits, in the byte order of the machine's 16-bit words. */
function pairsTable(): Uint16Array {
  if (digitPairs) return digitPairs
  const little = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1
  digitPairs = new Uint16Array(4096)
  for (let value = 0; value < 4096; value++) {
    const [first, second] = [ALPHABET[value >> 6], ALPHABET[value & 63]]
    digitPairs[value] = little ? first | (second << 8) : (first << 8) | second
  }
  return digitPairs
}

/**
 * Standard padded Base64 of the bytes as ASCII bytes, for a body made of bytes: a large
 * file goes out without ever being a text the engine has to encode again.
 */
export function base64Ascii(bytes: Uint8Array): Uint8Array {
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4)
  const words = new Uint16Array(out.buffer, 0, out.length >> 1)
  const pairs = pairsTable()
  const whole = bytes.length - (bytes.length % 3)
  let word = 0
  for (let at = 0; at < whole; at += 3) {
    const group = (bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2]
    words[word++] = pairs[group >> 12]
    words[word++] = pairs[group & 4095]
  }
  const left = bytes.length - whole
  if (left > 0) {
    const group = (bytes[whole] << 16) | (left === 2 ? bytes[whole + 1] << 8 : 0)
    const at = word * 2
    out[at] = ALPHABET[group >> 18]
    out[at + 1] = ALPHABET[(group >> 12) & 63]
    out[at + 2] = left === 2 ? ALPHABET[(group >> 6) & 63] : PAD
    out[at + 3] = PAD
  }
  return out
}
