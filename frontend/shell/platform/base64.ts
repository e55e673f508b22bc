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
