// Save tracking. Every change reaches the tree file when its batch commits, so
// saving means waiting for the batches still under way and reporting a failure.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { flushTimeout } from '@/shell/contributions/saving'
import { messageOf } from '@/shell/lib/messageOf'

export type SaveState = 'saved' | 'saving' | 'error'

export const defaultFlushLimitMs = 30_000


export const useSaveStore = defineStore('save', () => {
  const pending = ref(0)
  const failure = ref<string | null>(null)
  const state = computed<SaveState>(() => (pending.value > 0 ? 'saving' : failure.value === null ? 'saved' : 'error'))
  // Writes of a tree that was closed since must not count for the next one.
  let generation = 0
  let writes = new Set<Promise<unknown>>()

  function track<T>(write: Promise<T>): Promise<T> {
    const trackedIn = generation
    const settled: Promise<unknown> = write.then(
      () => undefined,
      (error: unknown) => {
        if (trackedIn === generation) failure.value = messageOf(error)
      },
    )
    const ended = settled.finally(() => {
      if (trackedIn !== generation) return
      writes.delete(ended)
      pending.value -= 1
    })
    writes.add(ended)
    pending.value += 1
    return write
  }

  /** Waits for every tracked write (also those tracked meanwhile); gives "timeout", the failure, or null. */
  async function flush(limitMs = defaultFlushLimitMs): Promise<string | null> {
    let timer: ReturnType<typeof setTimeout> | undefined
    const limit = new Promise<typeof flushTimeout>((resolve) => {
      timer = setTimeout(() => resolve(flushTimeout), limitMs)
    })
    try {
      while (writes.size > 0) {
        const outcome = await Promise.race([Promise.all(writes), limit])
        if (outcome === flushTimeout) return flushTimeout
      }
    } finally {
      clearTimeout(timer)
    }
    const message = failure.value
    failure.value = null
    return message
  }

  function reset(): void {
    generation += 1
    writes = new Set()
    pending.value = 0
    failure.value = null
  }

  return { pending, failure, state, track, flush, reset }
})
