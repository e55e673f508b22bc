// The page's records in the application's one log, with a level and where they came from.
import { invokePlugin } from '@/shell/platform/channel'

export interface LogOptions {
  file?: string
  line?: number
  keyValues?: Record<string, string>
}

const errorLevel = 5
const warnLevel = 4

/**
 * Where the log function was called from, read from a stack text: "function@file:line:column"
 * or "<anonymous>@file:line:column"; null when the stack does not say.
 */
export function callerLocation(stack: string = new Error().stack ?? ''): string | null {
  const lines = stack.split('\n')
  if (lines[0]?.startsWith('Error')) {
    // Line 0 is "Error", then this function, the log function and its caller.
    const frame = lines[3]?.trim() ?? ''
    const named = /^at (.+) \((.+:\d+:\d+)\)$/.exec(frame)
    if (named) return `${named[1]}@${named[2]}`
    const bare = /^at (.+:\d+:\d+)$/.exec(frame)
    return bare ? `<anonymous>@${bare[1]}` : null
  }
  const frames = lines.filter((line) => {
    const at = line.indexOf('@')
    return at > 0 && line.slice(at + 1) !== '[native code]'
  })
  const frame = frames[2]
  return frame === undefined ? null : frame.split('@').filter((part) => part !== '').join('@')
}

/** One record; a failed delivery is dropped, so it never counts as an unhandled failure. */
export function logToBackend(level: number, message: string, options: LogOptions = {}, location = callerLocation()): Promise<void> {
  return invokePlugin('log', 'log', {
    level,
    message,
    location,
    file: options.file,
    line: options.line,
    keyValues: options.keyValues ?? {},
  }).then(
    () => undefined,
    () => undefined,
  )
}

export function logError(message: string, options: LogOptions = {}): Promise<void> {
  return logToBackend(errorLevel, message, options, callerLocation())
}

export function logWarn(message: string, options: LogOptions = {}): Promise<void> {
  return logToBackend(warnLevel, message, options, callerLocation())
}
