// Long runs on the page's one thread give it a turn now and then, so typing, clicks
// and drawing never wait for them for long.

// A turn goes through a message rather than a timer: a timer waits at least a
// millisecond (browsers stretch nested ones to four), which over the thousand turns
// of a large tree adds up to seconds of doing nothing. Outside a page (Node, where
// the tests and benchmarks run) a port hands on up to a thousand messages in a row
// before timers get their turn, so there a turn is an immediate, which takes turns
// with timers as a page's tasks do.
let channel: MessageChannel | undefined
const waiting: (() => void)[] = []

/** Resolves in a task of its own, after whatever the page has waiting. */
export function nextTask(): Promise<void> {
  if (typeof setImmediate === 'function') return new Promise((resolve) => setImmediate(resolve))
  if (typeof MessageChannel === 'undefined') return new Promise((resolve) => setTimeout(resolve, 0))
  if (!channel) {
    channel = new MessageChannel()
    channel.port1.onmessage = () => waiting.shift()?.()
    // Outside a page an idle port must not keep the process alive.
    for (const port of [channel.port1, channel.port2]) (port as { unref?: () => void }).unref?.()
  }
  return new Promise((resolve) => {
    waiting.push(resolve)
    channel!.port2.postMessage(null)
  })
}

/**
 * Work cut into steps: at each `yield` it may pause, and it answers its result at the
 * end. The same steps run at once (`runSteps`) or with turns between them (`Pacer.run`).
 */
export type Steps<T> = Generator<void, T, void>

/** Runs the steps to their end without pausing. */
export function runSteps<T>(steps: Steps<T>): T {
  for (;;) {
    const next = steps.next()
    if (next.done) return next.value
  }
}

/** Records a pass handles between two points where it may pause. */
const RECORDS_PER_STEP = 256

/** Whether a pass over records, at record `i`, has reached a point where it may pause. */
export const stepEnds = (i: number) => i % RECORDS_PER_STEP === RECORDS_PER_STEP - 1

/** Maps the items in steps: a pass over many records that may pause between them. */
export function* mapSteps<T, R>(items: readonly T[], map: (item: T) => R): Steps<R[]> {
  const mapped: R[] = []
  for (const [i, item] of items.entries()) {
    mapped.push(map(item))
    if (stepEnds(i)) yield
  }
  return mapped
}

/**
 * How long a long run of the import or the export goes on before the page gets a turn:
 * often enough for clicks and the busy spinner, seldom enough that drawing takes little
 * from the run.
 */
export const LONG_RUN_SLICE_MS = 50

export class Pacer {
  private last = performance.now()
  /** The task that ends the slice now used up, which every run due meanwhile waits for. */
  private pending: Promise<void> | null = null
  constructor(private readonly sliceMs = 8) {}

  /** Whether the slice is used up: a run over many steps awaits `turn` only then, as each await costs a little. */
  get due(): boolean {
    return performance.now() - this.last >= this.sliceMs
  }

  /**
   * Gives the page a turn when the slice is used up. Runs that share a pacer (the parts
   * of one read) share its slices: each waiting for a task of its own, they ran one
   * slice each back to back in the same turn of the page.
   */
  async turn(): Promise<void> {
    if (!this.due) return
    await this.give()
  }

  /**
   * Gives the page a turn when a step of about `nextMs` would run past the slice: steps
   * that are much alike (the commit's batches) cost about what the last one did, and a
   * step begun just before the slice ran out held the page a slice and a step long.
   */
  async turnBefore(nextMs: number): Promise<void> {
    if (performance.now() - this.last + nextMs < this.sliceMs) return
    await this.give()
  }

  private async give(): Promise<void> {
    this.pending ??= nextTask().then(() => {
      this.last = performance.now()
      this.pending = null
    })
    await this.pending
  }

  /** Runs the steps to their end, giving the page a turn between two of them whenever a slice is used up. */
  async run<T>(steps: Steps<T>): Promise<T> {
    for (;;) {
      const next = steps.next()
      if (next.done) return next.value
      if (this.due) await this.turn()
    }
  }
}
