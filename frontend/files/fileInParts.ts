// A large file written while the page is still making it: each part leaves the page
// as soon as it is given, so the back end writes one part while the next is made.
import { invoke, invokeWithBytes } from '@/shell/platform/channel'

/** Parts sent and not yet written before a new part waits its turn: bounds the bytes held. */
const PARTS_AHEAD = 2

/**
 * The parts go, one after the other, to a temporary beside the file; `close` puts the
 * file in place whole. Given up, or after a part failed, the file stays as it was.
 */
export class FileInParts {
  private offset = 0
  private sending: Promise<void>[] = []
  private failure: unknown = null

  private constructor(private readonly stream: string) {}

  /** Rejects with the back end's error text (a refused path, a folder). */
  static async open(path: string): Promise<FileInParts> {
    return new FileInParts(await invoke<string>('open_file_stream', { path }))
  }

  /** Sends the bytes after those before them; waits only while earlier parts are still on their way. */
  async write(bytes: Uint8Array): Promise<void> {
    const offset = this.offset
    this.offset += bytes.length
    const before = this.sending[this.sending.length - 1] ?? Promise.resolve()
    const sent = before.then(async () => {
      if (this.failure !== null) return
      try {
        await invokeWithBytes('write_file_stream', { stream: this.stream, offset }, 'data', bytes)
      } catch (failure) {
        this.failure = failure
      }
    })
    this.sending.push(sent)
    if (this.sending.length > PARTS_AHEAD) await this.sending.shift()
  }

  /** Puts the file in place once every part is written; rejects with the first failure, the file given up. */
  async close(): Promise<void> {
    await Promise.all(this.sending)
    if (this.failure !== null) {
      await this.discard()
      throw this.failure
    }
    await invoke('close_file_stream', { stream: this.stream })
  }

  /** Gives the file up; never rejects: the back end drops a stream it no longer knows anyway. */
  async discard(): Promise<void> {
    await Promise.all(this.sending)
    await invoke('discard_file_stream', { stream: this.stream }).catch(() => undefined)
  }
}
