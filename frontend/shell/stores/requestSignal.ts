/**
 * A request held in a store field: its data plus a counter `n` one above the previous
 * request's, so that asking for the same thing twice is seen twice. The taker clears
 * the field to null when done, and the count starts again.
 */
export type RequestSignal<T extends object> = T & { n: number }

export function nextRequest<T extends object>(previous: RequestSignal<T> | null, payload: T): RequestSignal<T> {
  return { ...payload, n: (previous?.n ?? 0) + 1 }
}
