import { readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { readFileBytes, writeFileBytes } from './fileBytes'

const { home } = useBackend()

// Every byte value, and a length that is no multiple of three: bytes a text answer would mangle.
const everyByte = Uint8Array.from({ length: 1000 }, (_, at) => (at * 7) % 256)

describe('file bytes through the channel', () => {
  it.each([
    ['every byte value', everyByte],
    ['an empty file', new Uint8Array()],
  ])('reads %s back exactly', async (_, bytes) => {
    const file = join(scratchFolder(home), 'bytes.bin')
    writeFileSync(file, bytes)
    expect(await readFileBytes(file)).toEqual(bytes)
  })

  it('reads what it wrote', async () => {
    const file = join(scratchFolder(home), 'deeper', 'written.bin')
    await writeFileBytes(file, everyByte)
    expect(new Uint8Array(readFileSync(file))).toEqual(everyByte)
    expect(await readFileBytes(file)).toEqual(everyByte)
  })

  it.each([
    ['a file outside the user folders', '/etc/hosts', 'not an allowed path: /etc/hosts'],
    ['a folder', '', 'io error: '],
    ['a missing file', 'missing.ged', 'io error: '],
  ])('refuses %s with the back end text', async (_, name, text) => {
    const folder = scratchFolder(home)
    const path = name.startsWith('/') ? name : join(folder, name)
    await expect(readFileBytes(path)).rejects.toThrow(text)
  })
})
