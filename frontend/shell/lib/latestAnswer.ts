// The answer of the request started last. An earlier request's answer that lands after it
// is dropped, and a key pressed while the latest answer is on its way can wait for it
// instead of acting on what an earlier text found.

export interface LatestAnswer {
  /** Starts `answer` as the latest; gives `{ value }`, or null when a later request or `forget` came meanwhile. */
  take<T>(answer: Promise<T>): Promise<{ value: T } | null>
  /** Whether the latest request's answer is still on its way. */
  pending(): boolean
  /** Resolves once no answer is on its way any more. */
  settled(): Promise<void>
  /** Drops the request under way: its answer, when it lands, is not taken. */
  forget(): void
}

export function latestAnswer(): LatestAnswer {
  let latest = 0
  let coming: Promise<unknown> | null = null
  return {
    async take<T>(answer: Promise<T>): Promise<{ value: T } | null> {
      const run = ++latest
      coming = answer
      try {
        const value = await answer
        return run === latest ? { value } : null
      } finally {
        if (run === latest) coming = null
      }
    },
    pending: () => coming !== null,
    async settled(): Promise<void> {
      while (coming) await coming.catch(() => undefined)
    },
    forget(): void {
      latest++
      coming = null
    },
  }
}
