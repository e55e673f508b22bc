import { describe, expect, it } from 'vitest'
import { PackedTexts } from './packedTexts'

const MB = 1 << 20

describe('packed texts', () => {
  it.each([
    ['short texts, empty ones among them', ['I1', '', 'F12', 'Persoon 1\ntweede regel', '']],
    ['letters of Latin-1 beyond ASCII, and beyond Latin-1', ['Zoë ÿ', 'Łukasz', '😀', 'é', 'a\u0100']],
    ['texts filling the first buffer to its last letter, then one more', ['a'.repeat(4096), 'b', 'c'.repeat(4095), 'd']],
    ['texts each side of a block\'s end', ['x'.repeat(MB - 1), 'yz', 'w'.repeat(MB - 2), 'v', 'u']],
    ['a text longer than a block, after others and before others', ['s', 't'.repeat(MB + 3), 'r', 'q'.repeat(3 * MB)]],
  ])('gives each text back as kept and finds it in place: %s', (_, texts) => {
    const packed = new PackedTexts()
    const numbers = texts.map((text) => packed.add(text))
    expect(numbers).toEqual(texts.map((_, i) => i))
    expect(packed.count).toBe(texts.length)
    texts.forEach((text, i) => {
      expect(packed.get(i) === text).toBe(true)
      const around = `<${text}>`
      expect(packed.equals(i, around, 1, around.length - 1)).toBe(true)
      expect(packed.equals(i, around, 1, around.length)).toBe(false)
      const changed = `<${text.slice(0, -1)}#>`
      expect(packed.equals(i, changed, 1, changed.length - 1)).toBe(false)
    })
  })

  it('keeps a text replaced, whatever it held before, and the others as they were', () => {
    const packed = new PackedTexts()
    packed.add('eerste')
    packed.add('ander')
    for (const text of ['eerste\ntweede', 'Łukasz', 'weer gewoon', 'y'.repeat(MB + 1), '']) {
      packed.set(0, text)
      expect([packed.get(0) === text, packed.get(1), packed.equals(0, text, 0, text.length)]).toEqual([true, 'ander', true])
    }
  })

  it('tells texts apart that differ in one letter only, in length only or only beyond Latin-1', () => {
    const packed = new PackedTexts()
    for (const text of ['I12', 'Łukasz']) packed.add(text)
    expect(['I12', 'I13', 'I1', 'I123', 'Łukasz', 'Lukasz', 'Łukas'].map((text) => [packed.equals(0, text, 0, text.length), packed.equals(1, text, 0, text.length)])).toEqual([
      [true, false],
      [false, false],
      [false, false],
      [false, false],
      [false, true],
      [false, false],
      [false, false],
    ])
  })
})
