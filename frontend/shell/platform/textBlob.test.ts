import { describe, expect, it } from 'vitest'
import { textBlob } from './textBlob'

describe('a text as a Blob of its UTF-8 bytes', () => {
  it('keeps every Blob its own bytes while the room is reused and grown', async () => {
    const texts = [
      'a'.repeat(100_000),
      // More bytes than units: the first try does not fit.
      'Fryslân ✓ 中文 🌳 '.repeat(20_000),
      'kort',
      `${'b'.repeat(50_000)}é`,
    ]
    const blobs = texts.map(textBlob)
    for (const [at, text] of texts.entries()) {
      expect(blobs[at].size).toBe(Buffer.byteLength(text))
      expect(await blobs[at].text()).toBe(text)
    }
  })
})
