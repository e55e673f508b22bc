import { describe, expect, it } from 'vitest'
import { createUuidV7, uuidV7 } from './uuid'

const idPattern = /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

/** A generator on a clock the test moves by hand, with all-ones random bytes to show which bits are forced. */
function generatorAt(start: number) {
  const clock = { ms: start }
  const next = createUuidV7({ now: () => clock.ms, fillRandom: (bytes) => bytes.fill(0xff) })
  return { clock, next }
}

const timeOf = (id: string) => parseInt(id.replace(/-/g, '').slice(0, 12), 16)
const counterOf = (id: string) => parseInt(id.slice(15, 18), 16)

describe('uuidV7', () => {
  it('makes lowercase version 7 ids of the RFC 9562 variant from the web crypto source', () => {
    const ids = Array.from({ length: 50 }, () => uuidV7())
    for (const id of ids) expect(id).toMatch(idPattern)
    expect(new Set(ids).size).toBe(ids.length)
    expect([...ids].sort()).toEqual(ids)
  })

  it('writes the clock time into the first 48 bits and starts each millisecond at counter 0', () => {
    const { clock, next } = generatorAt(0x018f_1234_5678)
    const id = next()
    expect(timeOf(id)).toBe(clock.ms)
    expect(id.split('-')[2]).toBe('7000')
    expect(id[19]).toBe('b') // variant bits 10 over random bits that were all ones
  })

  it('counts on within one millisecond so ids sort in the order made', () => {
    const { next } = generatorAt(1_700_000_000_000)
    const ids = [next(), next(), next()]
    expect(ids.map(counterOf)).toEqual([0, 1, 2])
    expect([...ids].sort()).toEqual(ids)
  })

  it('keeps the last time and counts on when the clock steps back', () => {
    const { clock, next } = generatorAt(1_700_000_000_500)
    const before = next()
    clock.ms -= 200
    const after = next()
    expect(timeOf(after)).toBe(timeOf(before))
    expect(counterOf(after)).toBe(1)
    expect(after > before).toBe(true)
  })

  it('moves one millisecond ahead of a standing clock after 4,096 ids', () => {
    const { clock, next } = generatorAt(1_700_000_000_000)
    const ids = Array.from({ length: 4097 }, () => next())
    expect(counterOf(ids[4095])).toBe(4095)
    expect(timeOf(ids[4096])).toBe(clock.ms + 1)
    expect(counterOf(ids[4096])).toBe(0)
    expect([...ids].sort()).toEqual(ids)
  })

  it('rewrites the time digits each time the clock moves on, across the whole 48-bit range', () => {
    const { clock, next } = generatorAt(0)
    for (const ms of [0, 1, 0xff_ffff, 0x100_0000, 0x018f_1234_5678, 0xffff_ffff_ffff]) {
      clock.ms = ms
      const id = next()
      expect(id).toMatch(idPattern)
      expect(timeOf(id)).toBe(ms)
    }
  })

  it('takes each random byte once, in order, and asks the source again when they are used up', () => {
    let drawn = 0
    let calls = 0
    const next = createUuidV7({
      now: () => 1_700_000_000_000,
      fillRandom: (bytes) => {
        calls += 1
        for (let i = 0; i < bytes.length; i++) bytes[i] = drawn++ & 0xff
      },
    })
    const randomHex = (id: string) => id.slice(19).replace('-', '')
    const expected = (first: number) => {
      const bytes = Array.from({ length: 8 }, (_, i) => (first + i) & 0xff)
      bytes[0] = 0x80 | (bytes[0] & 0x3f)
      return bytes.map((byte) => byte.toString(16).padStart(2, '0')).join('')
    }
    const ids = Array.from({ length: 1000 }, () => next())
    ids.forEach((id, index) => expect(randomHex(id)).toBe(expected(index * 8)))
    // Pooled: a few calls for a thousand ids, and more than one, so a refill was read.
    expect(calls).toBeGreaterThan(1)
    expect(calls).toBeLessThan(10)
  })

  it('draws many ids at once as the same ids one by one would be, in order with those before and after', () => {
    const sources = () => {
      let drawn = 0
      return { now: () => 1_700_000_000_000, fillRandom: (bytes: Uint8Array) => bytes.forEach((_, i) => (bytes[i] = drawn++ & 0xff)) }
    }
    const oneByOne = createUuidV7(sources())
    const inBulk = createUuidV7(sources())
    const expected = Array.from({ length: 5000 }, () => oneByOne())
    const drawn = [inBulk(), ...inBulk.many(4998), inBulk()]
    expect(drawn).toEqual(expected)
    expect(counterOf(drawn[4096])).toBe(0)
    expect([...drawn].sort()).toEqual(drawn)
    expect(inBulk.many(0)).toEqual([])
  })

  it('starts counting from 0 again when the clock moves on', () => {
    const { clock, next } = generatorAt(1_700_000_000_000)
    next()
    next()
    clock.ms += 1
    expect(counterOf(next())).toBe(0)
  })
})
