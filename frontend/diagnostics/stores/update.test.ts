import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { i18n } from '@/i18n'
import { setTransport, type Json } from '@/shell/platform/channel'
import { channelKey, snoozedKey } from '../updateStorage'
import { checkIntervalMs, offerRetryMs, useUpdateStore } from './update'

i18n.global.locale.value = 'en'
const toasts = vi.hoisted(() => ({ info: [] as string[], error: [] as string[] }))
vi.mock('vue-sonner', () => ({
  toast: { info: (text: string) => toasts.info.push(text), error: (text: string) => toasts.error.push(text), success: () => {} },
}))

let storage: Map<string, string>
let calls: { command: string; args: Record<string, unknown> }[]
let answer: (command: string) => Json | Error | Promise<Json>
let dialogInPage: boolean

const release = (version: string) => ({ version, notes: '', date: null })

beforeEach(() => {
  vi.useFakeTimers()
  storage = new Map()
  vi.stubGlobal('localStorage', {
    getItem: (key: string) => storage.get(key) ?? null,
    setItem: (key: string, value: string) => storage.set(key, value),
  })
  dialogInPage = false
  vi.stubGlobal('document', { querySelector: () => (dialogInPage ? {} : null) })
  calls = []
  toasts.info = []
  toasts.error = []
  answer = () => null
  setTransport({
    async call(command, args) {
      calls.push({ command, args })
      const result = await answer(command)
      if (result instanceof Error) throw result
      return result
    },
    assetUrl: (path) => path,
  })
  setActivePinia(createPinia())
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

const checks = () => calls.filter((call) => call.command === 'check_update')

describe('the update store', () => {
  it.each([
    ['beta', 'beta'],
    ['Beta', 'stable'],
    ['nightly', 'stable'],
    [undefined, 'stable'],
  ])('reads the stored channel %s as %s and writes a change at once', async (stored, expected) => {
    if (stored !== undefined) storage.set(channelKey, stored)
    const update = useUpdateStore()
    expect(update.channel).toBe(expected)
    update.channel = update.channel === 'beta' ? 'stable' : 'beta'
    await nextTick()
    expect(storage.get(channelKey)).toBe(update.channel)
  })

  it('offers a found release once no other dialog is open, within the retry interval', async () => {
    answer = () => release('0.20.0')
    dialogInPage = true
    const update = useUpdateStore()
    await update.check()
    expect(update.dialogOpen).toBe(false)
    await vi.advanceTimersByTimeAsync(offerRetryMs)
    expect(update.dialogOpen).toBe(false)
    dialogInPage = false
    await vi.advanceTimersByTimeAsync(offerRetryMs)
    expect(update.dialogOpen).toBe(true)
  })

  it('does not offer a postponed version by itself, but a manual check and a newer version do', async () => {
    answer = () => release('0.20.0')
    const update = useUpdateStore()
    await update.check(true)
    update.later()
    expect(storage.get(snoozedKey)).toBe('0.20.0')
    await update.check()
    expect(update.dialogOpen).toBe(false)
    expect(update.available?.version).toBe('0.20.0')
    await update.check(true)
    expect(update.dialogOpen).toBe(true)
    update.later()
    answer = () => release('0.20.1')
    await update.check()
    expect(update.dialogOpen).toBe(true)
  })

  it('tells about a manual check only, up to date or failed', async () => {
    const update = useUpdateStore()
    await update.check()
    answer = () => new Error('update server answered 500 Internal Server Error')
    await update.check()
    expect([toasts.info, toasts.error]).toEqual([[], []])
    answer = () => null
    await update.check(true)
    answer = () => new Error('update server answered 500 Internal Server Error')
    await update.check(true)
    expect(toasts.info).toEqual(['Verdalin is up to date.'])
    expect(toasts.error).toEqual(['Update check failed: update server answered 500 Internal Server Error'])
  })

  it('checks at start and every hour, never twice while a check runs', async () => {
    let finish: (value: Json) => void = () => {}
    answer = () => new Promise<Json>((resolve) => (finish = resolve))
    const update = useUpdateStore()
    update.startAutoCheck()
    expect(checks()).toHaveLength(1)
    await vi.advanceTimersByTimeAsync(checkIntervalMs)
    expect(checks()).toHaveLength(1)
    finish(null)
    await vi.advanceTimersByTimeAsync(checkIntervalMs)
    expect(checks()).toHaveLength(2)
    expect(checks()[1].args).toEqual({ channel: 'stable', base: null })
    update.stopAutoCheck()
  })

  it('shows the install failure and restarts when nothing newer was found', async () => {
    answer = (command) => (command === 'install_update' ? new Error('the signature does not match the file') : null)
    const update = useUpdateStore()
    await update.install()
    expect(update.installError).toBe('the signature does not match the file')
    expect(toasts.error).toEqual(['Update failed: the signature does not match the file'])
    expect([update.installing, update.progress]).toEqual([false, null])
    answer = () => null
    await update.install()
    expect(calls.at(-1)?.command).toBe('plugin:process|restart')
    expect(update.installError).toBeNull()
  })
})
