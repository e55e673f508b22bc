// @vitest-environment jsdom
import { beforeAll, describe, expect, it, vi } from 'vitest'

const channel = vi.hoisted(() => ({ invokePlugin: vi.fn(() => Promise.resolve(null)) }))
const toasts = vi.hoisted(() => ({ errorToast: vi.fn() }))
vi.mock('./platform/channel', () => channel)
vi.mock('./toasts', () => toasts)

const { crashStorageKey, installCrashCapture, rejectionText, uncaughtErrorText } = await import('./crashCapture')

describe('crash texts', () => {
  it('names where an uncaught error happened', () => {
    expect(uncaughtErrorText({ message: 'boom', filename: 'app.js', lineno: 12 })).toBe('boom (app.js:12)')
  })

  it.each([
    [new Error('lost'), 'unhandled: lost'],
    ['plain text', 'unhandled: plain text'],
    [undefined, 'unhandled: undefined'],
  ])('reads the rejection reason %s', (reason, text) => {
    expect(rejectionText(reason)).toBe(text)
  })
})

describe('installCrashCapture', () => {
  beforeAll(() => installCrashCapture(window))

  it('logs an uncaught error at level Error, keeps it for the next start and shows it', () => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'boom', filename: 'app.js', lineno: 3 }))
    expect(channel.invokePlugin).toHaveBeenLastCalledWith(
      'log',
      'log',
      expect.objectContaining({ level: 5, message: 'boom (app.js:3)', file: 'app.js', line: 3 }),
    )
    expect(localStorage.getItem(crashStorageKey)).toBe('boom (app.js:3)')
    expect(toasts.errorToast).toHaveBeenLastCalledWith('Er ging iets mis: boom')
  })

  it('keeps only the first 2000 characters of a long text', () => {
    const reason = new Error('z'.repeat(3000))
    const event = Object.assign(new Event('unhandledrejection'), { reason })
    window.dispatchEvent(event)
    expect(localStorage.getItem(crashStorageKey)).toBe(('unhandled: ' + 'z'.repeat(3000)).slice(0, 2000))
    expect(channel.invokePlugin).toHaveBeenLastCalledWith('log', 'log', expect.objectContaining({ level: 5 }))
  })
})
