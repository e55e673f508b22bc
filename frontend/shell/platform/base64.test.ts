import { afterEach, describe, expect, it } from 'vitest'
import { base64Ascii, base64ToBytes, bytesToBase64 } from './base64'

const sizes = [0, 1, 2, 3, 4, 0x8000 - 1, 0x8000, 0x8000 + 1, 3 * 0x8000 + 2]
const bytesOf = (size: number) => Uint8Array.from({ length: size }, (_, at) => (at * 37 + (at >> 8)) & 255)

type Engine = typeof Uint8Array & { fromBase64?: unknown; prototype: { toBase64?: unknown } }
const engine = Uint8Array as Engine

/** Gives Node the engine methods Chromium and WebKit have, built on Buffer. */
function withEngineBase64(): void {
  engine.fromBase64 = function (this: unknown, text: string) {
    if (this !== Uint8Array) throw new Error('called without Uint8Array as this')
    return new Uint8Array(Buffer.from(text, 'base64'))
  }
  engine.prototype.toBase64 = function (this: Uint8Array) {
    return Buffer.from(this.buffer, this.byteOffset, this.byteLength).toString('base64')
  }
}

afterEach(() => {
  delete engine.fromBase64
  delete engine.prototype.toBase64
})

describe.each([
  ['script loops', () => {}],
  ['engine methods', withEngineBase64],
])('Base64 through the %s', (_, setUp) => {
  it.each(sizes)('turns %i bytes into standard Base64 and back', (size) => {
    setUp()
    const bytes = bytesOf(size)
    const text = bytesToBase64(bytes)
    expect(text).toBe(Buffer.from(bytes).toString('base64'))
    expect(base64ToBytes(text)).toEqual(bytes)
  })

  it.each(sizes)('writes the Base64 of %i bytes as ASCII bytes', (size) => {
    setUp()
    const bytes = bytesOf(size)
    expect(new TextDecoder().decode(base64Ascii(bytes))).toBe(Buffer.from(bytes).toString('base64'))
  })

  it('encodes only the bytes of a view into a larger buffer', () => {
    setUp()
    const whole = bytesOf(64)
    expect(bytesToBase64(whole.subarray(10, 20))).toBe(Buffer.from(whole.subarray(10, 20)).toString('base64'))
    expect(new TextDecoder().decode(base64Ascii(whole.subarray(11, 21)))).toBe(Buffer.from(whole.subarray(11, 21)).toString('base64'))
  })
})
