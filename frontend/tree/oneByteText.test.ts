import { describe, expect, it } from 'vitest'
import { oneByteText } from './oneByteText'
import { readUuids, UUID_BYTES, writeUuid } from './uuidBytes'
import { createUuidV7 } from './uuid'

/** Letters 0–255 over and over, so every byte value and every call's edge is in the text. */
const letters = (length: number) => Uint8Array.from({ length }, (_, i) => (i * 7) % 256)
const expected = (codes: Uint8Array) => Array.from(codes, (code) => String.fromCharCode(code)).join('')

describe('oneByteText', () => {
  it.each([0, 1, 8191, 8192, 8193, 16384, 20000])('makes %i letters into the same text letter by letter', (length) => {
    const codes = letters(length)
    const text = oneByteText(codes)
    expect(text.length).toBe(length)
    expect(text === expected(codes)).toBe(true)
  })

  it('takes only the first `length` letters', () => {
    const codes = letters(9000)
    expect(oneByteText(codes, 8193)).toBe(expected(codes.subarray(0, 8193)))
    expect(oneByteText(codes, 5)).toBe(expected(codes.subarray(0, 5)))
  })
})

describe('readUuids', () => {
  it.each([1, 1023, 1024, 1025, 2500])('gives back %i ids as they were written, across the texts they are cut from', (count) => {
    const ids = createUuidV7().many(count)
    const bytes = new Uint8Array(count * UUID_BYTES)
    ids.forEach((id, row) => expect(writeUuid(id, bytes, row * UUID_BYTES)).toBe(true))
    expect(readUuids(bytes, count)).toEqual(ids)
  })
})
