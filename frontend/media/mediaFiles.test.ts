import { afterEach, describe, expect, it } from 'vitest'
import { setTransport, type Transport } from '@/shell/platform/channel'
import { bytesToBase64 } from '@/shell/platform/base64'
import { mediaFileUrl, pickFiles } from './mediaFiles'

function fakeTransport(answer: unknown): Transport & { calls: [string, Record<string, unknown>][] } {
  const calls: [string, Record<string, unknown>][] = []
  return {
    calls,
    async call(command, args) {
      calls.push([command, args])
      return answer as never
    },
    assetUrl: (path) => `asset://localhost/${encodeURIComponent(path)}`,
  }
}

afterEach(() => setTransport(null))

describe('media file helpers', () => {
  it('build the same address with or without trailing separators', () => {
    setTransport(fakeTransport(null))
    const plain = mediaFileUrl('/home/an/Bakker.verdalin', 'x.jpg')
    expect(plain).toBe(`asset://localhost/${encodeURIComponent('/home/an/Bakker.verdalin/media/x.jpg')}`)
    expect(mediaFileUrl('/home/an/Bakker.verdalin/', 'x.jpg')).toBe(plain)
    expect(mediaFileUrl('/home/an/Bakker.verdalin\\/', 'x.jpg')).toBe(plain)
  })

  it.each(['', '  '])('give no address for a record without a file name (%j), which would name the media folder', (name) => {
    setTransport(fakeTransport(null))
    expect(mediaFileUrl('/home/an/Bakker.verdalin', name)).toBeNull()
  })

  it.each([
    [null, []],
    ['/a.jpg', ['/a.jpg']],
    [['/a.jpg', '/b.pdf'], ['/a.jpg', '/b.pdf']],
  ])('pickFiles answers %j as a list', async (answer, expected) => {
    const transport = fakeTransport(answer)
    setTransport(transport)
    expect(await pickFiles('Bestand toevoegen')).toEqual(expected)
    expect(transport.calls).toEqual([['plugin:dialog|open', { multiple: true, directory: false, title: 'Bestand toevoegen' }]])
  })

  it('encodes bytes beyond one piece as standard Base64, and nothing as nothing', () => {
    const bytes = Uint8Array.from({ length: 0x8000 * 2 + 5 }, (_, i) => (i * 7) % 256)
    expect(bytesToBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'))
    expect(bytesToBase64(new Uint8Array())).toBe('')
  })
})
