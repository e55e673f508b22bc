import { describe, expect, it } from 'vitest'
import { assertReleasedImage, assertSealedPayload, releaseImage, sealPayload } from './sealedPayload'

const image = { mediaType: 'image/png', data: 'iVBORw0KGgo=', width: 2, height: 3 }

describe('sealed payloads', () => {
  it('passes a sealed payload and refuses look-alikes', () => {
    const sealed = sealPayload('Persoon A was born in 1850')
    expect(() => assertSealedPayload(sealed)).not.toThrow()
    expect(Object.isFrozen(sealed)).toBe(true)
    for (const fake of [{ text: 'Persoon A was born in 1850' }, { ...sealed }, 'text', null, undefined]) {
      expect(() => assertSealedPayload(fake)).toThrow('AI payload did not pass the redactor')
    }
  })
})

describe('released images', () => {
  it.each([[{}], [{ confirmed: 'yes' }], [{ confirmed: 1 }], [{ confirmed: false }]])('refuses to release without a plain yes: %j', (options) => {
    expect(() => releaseImage(image, options)).toThrow('image was not confirmed by the user')
  })

  it('releases a frozen copy that later changes to the original do not reach', () => {
    const original = { ...image }
    const released = releaseImage(original, { confirmed: true })
    original.data = 'changed'
    expect(released).toEqual(image)
    expect(Object.isFrozen(released)).toBe(true)
    expect(() => assertReleasedImage(released)).not.toThrow()
  })

  it('refuses an image that was not released, and a sealed payload in its place', () => {
    for (const fake of [{ ...image }, { ...releaseImage(image, { confirmed: true }) }, sealPayload('x')]) {
      expect(() => assertReleasedImage(fake)).toThrow('AI image was not released after confirmation')
    }
    expect(() => assertSealedPayload(releaseImage(image, { confirmed: true }))).toThrow('AI payload did not pass the redactor')
  })
})
