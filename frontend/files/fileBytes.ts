// Whole files of the user's folders as bytes: the back end answers them as bytes, so a
// file of tens of megabytes reaches the page without a Base64 text to decode.
import { Base64Bytes, invoke, invokeBytes } from '@/shell/platform/channel'

/** Rejects with the back end's error text. */
export function readFileBytes(path: string): Promise<Uint8Array> {
  return invokeBytes('read_file', { path })
}

/**
 * Small enough that the page takes in one part's answer in a few tasks of tens of
 * milliseconds (at 32 MB a part it held the page up to 180 ms at a time, on a busy
 * machine), large enough that a file of hundreds of megabytes takes a few dozen calls.
 */
export const FILE_PART_BYTES = 8 * 1024 * 1024

/**
 * A file of any size the back end reads in parts (an import file): into one array the
 * size of the file, so no part is held twice. The back end refuses a file beyond its
 * cap at the first part, before the page sets room aside for it.
 */
export async function readFileInParts(path: string, partBytes = FILE_PART_BYTES): Promise<Uint8Array> {
  const readPart = (offset: number, length: number) => invokeBytes('read_file_part', { path, offset, length })
  const first = await readPart(0, partBytes)
  if (first.length < partBytes) return first
  const size = await invoke<number>('file_size', { path })
  const whole = new Uint8Array(Math.max(size, first.length))
  whole.set(first)
  let at = first.length
  while (at < size) {
    const part = await readPart(at, Math.min(partBytes, size - at))
    // The file shrank while it was read: what was there is the file.
    if (part.length === 0) break
    whole.set(part, at)
    at += part.length
  }
  return whole.subarray(0, at)
}

/** Creates missing parent folders; rejects with the back end's error text. */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('write_file', { path, data: new Base64Bytes(bytes) })
}
