// What the search pickers share: the open list, the highlighted row, searches of which
// only the latest answer counts, the arrow keys, and closing a moment after the field
// loses the focus so a click on a row still lands.
//
// A typed letter often finds the rows already shown; such an answer keeps the highlight,
// so arrow keys pressed while it was on its way are not undone when it lands. Enter pressed
// while the answer for the text typed last is on its way chooses from that answer, not
// from the rows of an earlier text still shown.
import { onBeforeUnmount, ref, shallowRef, type Ref, type ShallowRef } from 'vue'
import { latestAnswer } from '@/shell/lib/latestAnswer'

/** A picker list closes this long after its field lost the focus. */
export const closeDelayMs = 120

export interface Suggestions<T> {
  open: Ref<boolean>
  results: ShallowRef<T[]>
  highlighted: Ref<number>
  /** Runs a search; only the answer of the search started last is applied, and Enter waits for it. */
  search: (find: () => Promise<T[]>) => Promise<void>
  /** Resolves once no search is on its way any more, its answer applied. */
  answered: () => Promise<void>
  /** Forgets any search under way and its results. */
  clear: () => void
  /** Moves the highlight within `count` rows, stopping at either end. */
  move: (step: 1 | -1, count: number) => void
  /** Opens the list, cancelling a close still pending from an earlier blur. */
  show: () => void
  close: () => void
  closeSoon: () => void
  /**
   * A field's keys: the arrows move within `count` rows, Enter chooses the highlighted one,
   * Escape closes the list but is left to a surrounding dialog too.
   */
  keydown: (event: KeyboardEvent, count: number, choose: (index: number) => void) => void
}

function sameRows<T>(shown: T[], found: T[]): boolean {
  return shown.length === found.length && JSON.stringify(shown) === JSON.stringify(found)
}

export function useSuggestions<T>(): Suggestions<T> {
  const open = ref(false)
  const results = shallowRef<T[]>([]) as ShallowRef<T[]>
  const highlighted = ref(0)
  const answers = latestAnswer()
  let closeTimer: ReturnType<typeof setTimeout> | undefined
  let unmounted = false

  async function search(find: () => Promise<T[]>): Promise<void> {
    const taken = await answers.take(find())
    if (!taken) return
    const found = taken.value
    if (sameRows(results.value, found)) return
    results.value = found
    highlighted.value = 0
  }

  const answered = (): Promise<void> => answers.settled()

  function clear(): void {
    answers.forget()
    results.value = []
    highlighted.value = 0
  }

  function move(step: 1 | -1, count: number): void {
    highlighted.value = Math.max(0, Math.min(count - 1, highlighted.value + step))
  }

  function show(): void {
    clearTimeout(closeTimer)
    open.value = true
  }

  function close(): void {
    clearTimeout(closeTimer)
    open.value = false
  }

  function closeSoon(): void {
    clearTimeout(closeTimer)
    closeTimer = setTimeout(close, closeDelayMs)
  }

  function keydown(event: KeyboardEvent, count: number, choose: (index: number) => void): void {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault()
      move(event.key === 'ArrowDown' ? 1 : -1, count)
    } else if (event.key === 'Enter') {
      event.preventDefault()
      if (answers.pending()) void answered().then(() => unmounted || choose(highlighted.value))
      else choose(highlighted.value)
    } else if (event.key === 'Escape') {
      close()
    }
  }

  onBeforeUnmount(() => {
    clearTimeout(closeTimer)
    answers.forget()
    unmounted = true
  })

  return { open, results, highlighted, search, answered, clear, move, show, close, closeSoon, keydown }
}
