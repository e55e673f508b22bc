// Failures nobody caught: each is written to the log, kept for the next start, and shown.
import { i18n } from '@/i18n'
import { invokePlugin } from './platform/channel'
import { errorToast } from './toasts'
import { messageOf } from './lib/messageOf'

export const crashStorageKey = 'verdalin.crash.v1'
const keptCrashLength = 2000
const errorLevel = 5

export function uncaughtErrorText(event: Pick<ErrorEvent, 'message' | 'filename' | 'lineno'>): string {
  return `${event.message} (${event.filename}:${event.lineno})`
}

export function rejectionText(reason: unknown): string {
  return `unhandled: ${messageOf(reason)}`
}

function record(text: string, file: string, line: number): void {
  invokePlugin('log', 'log', { level: errorLevel, message: text, location: 'crash', file, line, keyValues: {} }).catch(
    () => undefined,
  )
  try {
    localStorage.setItem(crashStorageKey, text.slice(0, keptCrashLength))
  } catch {
    // Without storage the log still has it.
  }
}

export function installCrashCapture(target: Window = window): void {
  target.addEventListener('error', (event) => {
    record(uncaughtErrorText(event), event.filename, event.lineno)
    errorToast(i18n.global.t('errors.generic', { message: messageOf(event.error ?? event.message) }))
  })
  target.addEventListener('unhandledrejection', (event) => {
    record(rejectionText(event.reason), '', 0)
    errorToast(i18n.global.t('errors.generic', { message: messageOf(event.reason) }))
  })
}
