import { describe, expect, it } from 'vitest'
import { BlobBudget } from './blobBudget'
import { textBody } from './textBody'

/** A budget whose Blobs are collected when the test says so. */
function watchedBudget(limit: number) {
  let collected: (bytes: number) => void = () => {}
  const held: number[] = []
  const budget = new BlobBudget(limit, (onCollected) => {
    collected = onCollected
    return { register: (_blob, bytes) => held.push(bytes) }
  })
  return { budget, collect: () => collected(held.shift()!) }
}

describe('a text as a Blob of its UTF-8 bytes', () => {
  it('keeps every Blob its own bytes while the room is reused and grown', async () => {
    const texts = [
      'a'.repeat(100_000),
      // More bytes than units: the first try does not fit.
      'Fryslân ✓ 中文 🌳 '.repeat(20_000),
      'kort',
      `${'b'.repeat(50_000)}é`,
    ]
    const blobs = texts.map((text) => textBody(text))
    for (const [at, text] of texts.entries()) {
      expect(blobs[at]).toBeInstanceOf(Blob)
      expect((blobs[at] as Blob).size).toBe(Buffer.byteLength(text))
      expect(await (blobs[at] as Blob).text()).toBe(text)
    }
  })

  it('goes as text while the Blobs not yet collected would pass the budget, and as a Blob again once they are', async () => {
    const { budget, collect } = watchedBudget(10)
    // Bytes, not units, count: "é" is two. The budget may be filled to its last byte.
    expect(textBody('aaaé', budget)).toBeInstanceOf(Blob)
    expect(textBody('bbbbb', budget)).toBeInstanceOf(Blob)
    expect(textBody('c', budget)).toBe('c')
    collect()
    expect(textBody('dddddd', budget)).toBe('dddddd')
    const fits = textBody('eeeee', budget)
    expect(await (fits as Blob).text()).toBe('eeeee')
    expect(textBody('f'.repeat(11), watchedBudget(10).budget)).toBe('f'.repeat(11))
  })
})
