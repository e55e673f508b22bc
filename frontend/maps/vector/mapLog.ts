// The vector map's lines in the application log: each text once per map, a bounded number
// of texts per map, messages cut short, so a map that fails on every frame cannot flood the log.
import { logError, logWarn } from '@/diagnostics/logBridge'

const maxTexts = 25
const maxMessage = 400

export interface MapLog {
  error(text: string): void
  warn(text: string): void
}

export type LogSink = (level: 'error' | 'warn', line: string) => void

const appLog: LogSink = (level, line) => void (level === 'error' ? logError(line) : logWarn(line))

/** A message as the log takes it: the error's message or the text, at most 400 characters. */
export function messageOf(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error)
  return text.slice(0, maxMessage)
}

export function createMapLog(sink: LogSink = appLog): MapLog {
  const logged = new Set<string>()
  const write = (level: 'error' | 'warn', text: string) => {
    const cut = text.slice(0, maxMessage)
    if (logged.has(cut) || logged.size >= maxTexts) return
    logged.add(cut)
    sink(level, `map: ${cut}`)
  }
  return { error: (text) => write('error', text), warn: (text) => write('warn', text) }
}
