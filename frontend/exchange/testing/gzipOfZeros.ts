// A gzip package far larger unpacked than on disk, for refusals of content too large.
import { createWriteStream } from 'node:fs'
import { pipeline } from 'node:stream/promises'
import { createGzip } from 'node:zlib'

/** Writes a gzip package of `megabytes` MB of zeros: a few hundred KB on disk. */
export async function gzipOfZeros(file: string, megabytes: number): Promise<void> {
  const zeros = Buffer.alloc(1024 * 1024)
  async function* content() {
    for (let written = 0; written < megabytes; written++) yield zeros
  }
  await pipeline(content(), createGzip(), createWriteStream(file))
}
