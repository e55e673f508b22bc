// One job at a time, first in first out; a failed job holds up nothing.

export class JobQueue {
  private tail: Promise<unknown> = Promise.resolve()

  add<T>(job: () => T | Promise<T>): Promise<T> {
    const run = this.tail.then(job)
    this.tail = run.then(
      () => undefined,
      () => undefined,
    )
    return run
  }

  /** Resolves once the queue has stayed empty over one wait. */
  async idle(): Promise<void> {
    let last: Promise<unknown>
    do {
      last = this.tail
      await last
    } while (last !== this.tail)
  }
}
