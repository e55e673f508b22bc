// Many small back-end calls, a few under way at once: one after the other, each call
// would wait out a whole round trip.

/**
 * Calls `call` for the items in their order with at most `width` under way at once. After
 * a failure no further call starts; the first failure is thrown once the calls under way
 * have ended.
 */
export async function eachWithin<T>(items: readonly T[], width: number, call: (item: T) => Promise<unknown>): Promise<void> {
  let next = 0
  let failure: { error: unknown } | null = null
  const lane = async () => {
    while (failure === null && next < items.length) {
      const item = items[next++]
      try {
        await call(item)
      } catch (error) {
        failure ??= { error }
      }
    }
  }
  await Promise.all(Array.from({ length: Math.min(width, items.length) }, lane))
  if (failure !== null) throw (failure as { error: unknown }).error
}
