// Whole files of the user's folders as bytes: the back end answers them as bytes, so a
// file of tens of megabytes reaches the page without a Base64 text to decode.
import { Base64Bytes, invoke, invokeBytes } from '@/shell/platform/channel'

/** Rejects with the back end's error text. */
export function readFileBytes(path: string): Promise<Uint8Array> {
  return invokeBytes('read_file', { path })
}

/** Creates missing parent folders; rejects with the back end's error text. */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('write_file', { path, data: new Base64Bytes(bytes) })
}
