// Large call bodies go as Blobs, which Chromium uploads about twice as fast as the same
// bytes as text or as an array. But Chromium gives a Blob's memory back only once the
// page's collector has taken the Blob object, and a page that holds a large heap (the
// rows of a large import) collects seldom: spent bodies piled up by the hundreds of
// megabytes until Chromium refused new ones (net::ERR_BLOB_OUT_OF_MEMORY, "Failed to
// fetch"). So the bytes of the Blobs not yet collected are counted, and a body that
// would pass the budget goes as it is instead.

/** Tells when a Blob has been collected; a FinalizationRegistry in the page. */
export type CollectionWatch = (collected: (bytes: number) => void) => { register(blob: Blob, bytes: number): void }

const finalizationWatch: CollectionWatch = (collected) => new FinalizationRegistry<number>(collected)

export class BlobBudget {
  private held = 0
  private readonly watch: ReturnType<CollectionWatch>

  constructor(
    private readonly limit: number,
    watch: CollectionWatch = finalizationWatch,
  ) {
    this.watch = watch((bytes) => (this.held -= bytes))
  }

  /** A Blob of the parts (`bytes` long) if the budget has room for it, else null. */
  blob(parts: BlobPart[], bytes: number): Blob | null {
    if (this.held + bytes > this.limit) return null
    const blob = new Blob(parts)
    this.held += bytes
    this.watch.register(blob, bytes)
    return blob
  }
}

/**
 * Half the 500 MB or so of Blobs at which a headless Chromium was seen to refuse; room for
 * the whole commit of 100,000 persons, whose rows go out at the Blobs' speed.
 */
export const BLOB_BUDGET_BYTES = 256 * 1024 * 1024

export const blobBudget = new BlobBudget(BLOB_BUDGET_BYTES)
