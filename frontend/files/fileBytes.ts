// Whole files of the user's folders as bytes; the channel carries them as Base64.
import { base64ToBytes } from '@/shell/platform/base64'
import { Base64Bytes, invoke } from '@/shell/platform/channel'

/** Rejects with the back end's error text. */
export async function readFileBytes(path: string): Promise<Uint8Array> {
  return base64ToBytes(await invoke<string>('read_file', { path }))
}

/** Creates missing parent folders; rejects with the back end's error text. */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('write_file', { path, data: new Base64Bytes(bytes) })
}
