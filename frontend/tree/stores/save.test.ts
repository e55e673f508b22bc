import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSaveStore } from './save'

function deferred<T = void>() {
  let resolve!: (value: T) => void
  let reject!: (error: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

describe('save store', () => {
  beforeEach(() => setActivePinia(createPinia()))
  afterEach(() => vi.useRealTimers())

  it('is saving while a write is under way and gives the write back', async () => {
    const save = useSaveStore()
    const write = deferred<number>()
    const tracked = save.track(write.promise)
    expect([save.state, save.pending]).toEqual(['saving', 1])
    write.resolve(7)
    expect(await tracked).toBe(7)
    await save.flush()
    expect([save.state, save.pending]).toEqual(['saved', 0])
  })

  it('keeps a failure through later successes until one flush reports it', async () => {
    const save = useSaveStore()
    await expect(save.track(Promise.reject(new Error('database error: disk full')))).rejects.toThrow('disk full')
    await save.track(Promise.resolve())
    await Promise.resolve()
    expect(save.state).toBe('error')
    expect(await save.flush()).toBe('database error: disk full')
    expect(save.state).toBe('saved')
    expect(await save.flush()).toBeNull()
  })

  it('reports a failure that is not an Error as text', async () => {
    const save = useSaveStore()
    await save.track(Promise.reject('unknown tree t1')).catch(() => undefined)
    expect(await save.flush()).toBe('unknown tree t1')
  })

  it('waits also for writes tracked while it waits', async () => {
    const save = useSaveStore()
    const first = deferred()
    const second = deferred()
    save.track(first.promise)
    const flushed = save.flush()
    save.track(second.promise)
    first.resolve()
    await Promise.resolve()
    let done = false
    void flushed.then(() => (done = true))
    await new Promise((r) => setTimeout(r, 0))
    expect(done).toBe(false)
    second.resolve()
    expect(await flushed).toBeNull()
  })

  it('gives "timeout" after the limit and keeps counting the write', async () => {
    vi.useFakeTimers()
    const save = useSaveStore()
    save.track(new Promise(() => {}))
    const flushed = save.flush(1000)
    await vi.advanceTimersByTimeAsync(1000)
    expect(await flushed).toBe('timeout')
    expect(save.state).toBe('saving')
  })

  it('lets writes tracked before a reset change nothing when they end', async () => {
    const save = useSaveStore()
    const old = deferred()
    save.track(old.promise).catch(() => undefined)
    save.reset()
    expect([save.state, save.pending]).toEqual(['saved', 0])
    old.reject(new Error('of the previous tree'))
    await new Promise((r) => setTimeout(r, 0))
    expect([save.state, save.pending, save.failure]).toEqual(['saved', 0, null])
  })
})
