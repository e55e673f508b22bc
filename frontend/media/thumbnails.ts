// Small square thumbnails of media images, made once per file and kept for the page's
// life. Where the file can be fetched, the engine decodes it straight to the
// thumbnail's scale (`createImageBitmap` with a target size); pictures beyond a pixel
// cap are not decoded at all.
import { drawSquare } from './squareCrop'

/** Pixels of the thumbnail's side: twice the list's narrowest card, for sharp high-density screens. */
export const thumbnailSide = 280
/** Larger pictures (by their recorded size) are not decoded in the page: about 480 MB as full pixels. */
export const maxDecodedPixels = 120_000_000
const maxKept = 3000
const maxRunning = 2

export interface PictureSize {
  width: number | null
  height: number | null
}

export interface ThumbnailRequest {
  /** Resolves to an address the page can show; rejects when the file cannot be read or decoded. */
  promise: Promise<string>
  /** The caller no longer needs it; a thumbnail not yet begun is then not made. */
  cancel: () => void
}

export class ThumbnailCancelled extends Error {}

interface Job {
  url: string
  size: PictureSize
  waiters: number
  started: boolean
  promise: Promise<string>
  resolve: (address: string) => void
  reject: (failure: unknown) => void
}

// In insertion order, so the first entry is the one used longest ago.
const made = new Map<string, string>()
const jobs = new Map<string, Job>()
const waiting: Job[] = []
let running = 0

/** Target size for the decoder: the shorter side at the thumbnail's side, never enlarged. */
function decodeOptions({ width, height }: PictureSize): ImageBitmapOptions {
  if (!width || !height) return { resizeWidth: thumbnailSide, resizeQuality: 'medium' }
  if (width * height > maxDecodedPixels) throw new Error(`picture too large for a thumbnail: ${width} × ${height}`)
  const scale = thumbnailSide / Math.min(width, height)
  if (scale >= 1) return {}
  return { resizeWidth: Math.max(1, Math.round(width * scale)), resizeHeight: Math.max(1, Math.round(height * scale)), resizeQuality: 'medium' }
}

/** The file's bytes, decoded by the engine straight to the thumbnail's scale. */
async function decodeFetched(url: string, options: ImageBitmapOptions): Promise<ImageBitmap> {
  const response = await fetch(url)
  if (!response.ok) throw new Error(`thumbnail: ${response.status}`)
  return createImageBitmap(await response.blob(), options)
}

/**
 * The window's web view cannot fetch its asset scheme; an image element can load it.
 * It holds the decoded picture only until the reduced copy is made, under the pixel cap.
 */
async function decodeLoaded(url: string, options: ImageBitmapOptions): Promise<ImageBitmap> {
  const image = new Image()
  image.crossOrigin = 'anonymous'
  image.decoding = 'async'
  image.src = url
  try {
    await image.decode()
    return await createImageBitmap(image, options)
  } finally {
    image.src = ''
  }
}

async function decodePicture(url: string, options: ImageBitmapOptions): Promise<ImageBitmap> {
  try {
    return await decodeFetched(url, options)
  } catch (failure) {
    // A refused fetch is a TypeError; anything else (a missing file, bytes that are no picture) stands.
    if (!(failure instanceof TypeError)) throw failure
    return decodeLoaded(url, options)
  }
}

async function makeThumbnail(url: string, size: PictureSize): Promise<string> {
  const picture = await decodePicture(url, decodeOptions(size))
  try {
    const canvas = drawSquare(picture, Math.min(thumbnailSide, picture.width, picture.height), 0.5)
    const jpeg = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.85))
    if (!jpeg) throw new Error('thumbnail: the picture could not be encoded')
    return URL.createObjectURL(jpeg)
  } finally {
    picture.close()
  }
}

function keep(url: string, address: string): void {
  made.set(url, address)
  if (made.size <= maxKept) return
  const [oldest, oldAddress] = made.entries().next().value!
  made.delete(oldest)
  URL.revokeObjectURL(oldAddress)
}

function pump(): void {
  while (running < maxRunning && waiting.length > 0) {
    const job = waiting.shift()!
    job.started = true
    running++
    makeThumbnail(job.url, job.size)
      .then((address) => {
        keep(job.url, address)
        job.resolve(address)
      }, job.reject)
      .finally(() => {
        jobs.delete(job.url)
        running--
        pump()
      })
  }
}

function newJob(url: string, size: PictureSize): Job {
  let resolve!: (address: string) => void
  let reject!: (failure: unknown) => void
  const promise = new Promise<string>((yes, no) => {
    resolve = yes
    reject = no
  })
  return { url, size, waiters: 0, started: false, promise, resolve, reject }
}

/** The thumbnail of the picture at `url`; one making per address, shared by every caller. */
export function requestThumbnail(url: string, size: PictureSize): ThumbnailRequest {
  const ready = made.get(url)
  if (ready !== undefined) {
    made.delete(url)
    made.set(url, ready)
    return { promise: Promise.resolve(ready), cancel: () => {} }
  }
  let job = jobs.get(url)
  if (!job) {
    job = newJob(url, size)
    jobs.set(url, job)
    waiting.push(job)
  }
  job.waiters++
  const shared = job
  let cancelled = false
  // Started after the count, so a job made here is not begun before its first waiter is counted.
  pump()
  return {
    promise: shared.promise,
    cancel() {
      if (cancelled) return
      cancelled = true
      shared.waiters--
      if (shared.waiters > 0 || shared.started) return
      waiting.splice(waiting.indexOf(shared), 1)
      jobs.delete(url)
      shared.reject(new ThumbnailCancelled())
    },
  }
}

/** Lets go of a kept thumbnail, for a file that has changed or gone. */
export function forgetThumbnail(url: string): void {
  const address = made.get(url)
  if (address === undefined) return
  made.delete(url)
  URL.revokeObjectURL(address)
}
