import { readdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { invoke } from '@/shell/platform/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { FileInParts } from './fileInParts'

const { home } = useBackend()

const partsOf = (count: number, size: number) => Array.from({ length: count }, (_, part) => Uint8Array.from({ length: size }, (_, at) => (part * 31 + at) % 256))

function joined(parts: Uint8Array[]): Uint8Array {
  return Uint8Array.from(parts.flatMap((part) => [...part]))
}

describe('a file written in parts', () => {
  it('holds every part in order once closed, and the old content until then', async () => {
    const folder = scratchFolder(home)
    const path = join(folder, 'export.ged')
    writeFileSync(path, 'old')
    const file = await FileInParts.open(path)
    const parts = partsOf(7, 5000)
    // Sent without waiting for one another: the parts still land in order.
    await Promise.all(parts.map((part) => file.write(part)))
    expect(readFileSync(path, 'utf8')).toBe('old')
    await file.close()
    expect(new Uint8Array(readFileSync(path))).toEqual(joined(parts))
    expect(readdirSync(folder)).toEqual(['export.ged'])
  })

  it('leaves the old file when given up or when a part fails', async () => {
    const folder = scratchFolder(home)
    const path = join(folder, 'export.ged')
    writeFileSync(path, 'old')
    const givenUp = await FileInParts.open(path)
    await givenUp.write(partsOf(1, 10)[0])
    await givenUp.discard()

    const failing = await FileInParts.open(path)
    await failing.write(partsOf(1, 10)[0])
    // The back end no longer knows the stream: the next part fails, and the close reports it.
    await invoke('discard_file_stream', { stream: (failing as unknown as { stream: string }).stream })
    await failing.write(partsOf(1, 10)[0])
    await expect(failing.close()).rejects.toThrow('file stream: unknown stream')
    expect(readFileSync(path, 'utf8')).toBe('old')
    expect(readdirSync(folder)).toEqual(['export.ged'])
  })

  it('is refused outside the user folders', async () => {
    await expect(FileInParts.open('/etc/verdalin.ged')).rejects.toThrow('not an allowed path: /etc/verdalin.ged')
  })
})
