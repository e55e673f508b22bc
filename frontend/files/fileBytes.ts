// Whole files of the user's folders as bytes; the channel carries them as Base64.
import { invoke } from '@/shell/platform/channel'

/** Standard padded Base64 of a byte buffer. */
export function bytesToBase64(bytes: Uint8Array): string {
  let text = ''
  // Chunks keep String.fromCharCode within the engine's argument limit.
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000))
  return btoa(text)
}

/** The bytes of standard Base64 text. */
export function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text)
  const bytes = new Uint8Array(binary.length)
  for (let at = 0; at < binary.length; at++) bytes[at] = binary.charCodeAt(at)
  return bytes
}

/** Rejects with the back end's error text. */
export async function readFileBytes(path: string): Promise<Uint8Array> {
  return base64ToBytes(await invoke<string>('read_file', { path }))
}

/** Creates missing parent folders; rejects with the back end's error text. */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('write_file', { path, data: bytesToBase64(bytes) })
}
