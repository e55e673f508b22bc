// The only forms in which text and images may reach an AI provider. The transports
// and adapters test membership of these sets, so an object that merely looks like a
// payload or an image (made anywhere but here) is refused. Weak sets let a payload be
// collected once nobody holds it.

export interface SealedPayload {
  readonly text: string
}

export interface AiImage {
  mediaType: string
  /** Base64 without a data-URL prefix. */
  data: string
  width: number
  height: number
}

export type ReleasedImage = Readonly<AiImage>

const sealedPayloads = new WeakSet<object>()
const releasedImages = new WeakSet<object>()

/** Wraps a text that has passed the redactor. Only the redactor calls this. */
export function sealPayload(text: string): SealedPayload {
  const payload: SealedPayload = Object.freeze({ text })
  sealedPayloads.add(payload)
  return payload
}

export function isSealedPayload(value: unknown): value is SealedPayload {
  return typeof value === 'object' && value !== null && sealedPayloads.has(value)
}

export function assertSealedPayload(value: unknown): asserts value is SealedPayload {
  if (!isSealedPayload(value)) throw new Error('AI payload did not pass the redactor')
}

/** An image cannot be redacted: it goes out only after the user saw it and said yes. */
export function releaseImage(image: AiImage, options: { confirmed?: unknown }): ReleasedImage {
  if (options?.confirmed !== true) throw new Error('image was not confirmed by the user')
  const released: ReleasedImage = Object.freeze({
    mediaType: image.mediaType,
    data: image.data,
    width: image.width,
    height: image.height,
  })
  releasedImages.add(released)
  return released
}

export function isReleasedImage(value: unknown): value is ReleasedImage {
  return typeof value === 'object' && value !== null && releasedImages.has(value)
}

export function assertReleasedImage(value: unknown): asserts value is ReleasedImage {
  if (!isReleasedImage(value)) throw new Error('AI image was not released after confirmation')
}
