// The page's long tasks in a Chromium trace, each told as the collector's share of it
// and the last call to the back end before it, so that a trace of a long run says at
// once which blocks were collection pauses and where in the run they fell. A trace
// holds an event a line; it is read a line at a time, as a trace of a million-person
// run is hundreds of megabytes.
import { createReadStream } from 'node:fs'
import { createInterface } from 'node:readline'

interface TraceEvent {
  name: string
  ph: string
  pid: number
  tid: number
  ts: number
  dur?: number
  args?: { name?: string; data?: { url?: string }; value?: { gc_reason?: string } }
}

export interface TraceTask {
  /** Seconds from the trace's first event on the page's thread. */
  at: number
  ms: number
  /** Of the task, the collector's pauses: full and young collections and marking steps. */
  collectorMs: number
  /** Of the task, the embedder's callbacks for objects the collector found dead. */
  weakCallbacksMs: number
  /** The back-end command called last before the task, if any. */
  after: string | null
  /**
   * Of the collector's pauses, the dead array buffers swept on the page's thread and the
   * epilogue (where a collection that reduces memory hands pooled pages back): both are
   * done there only by such collections, the memory reducer's among them.
   */
  arrayBuffersMs: number
  epilogueMs: number
  /** Why the full collection the task ends was started (allocation limit, memory reducer, …), if it ends one. */
  fullReason: string | null
}

const COLLECTOR_PAUSES = new Set(['V8.GC_MARK_COMPACTOR', 'V8.GC_SCAVENGER', 'V8.GC_MC_INCREMENTAL'])
const WEAK_CALLBACKS = 'V8.GCPhantomHandleProcessingCallback'
const ARRAY_BUFFER_SWEEP = 'V8.GC_FULL_ARRAY_BUFFER_SWEEP'
const EPILOGUE = 'V8.GC_HEAP_EPILOGUE_SAFEPOINT'
const MARKING_START = 'V8.GCIncrementalMarkingStart'
const INNER = new Set([WEAK_CALLBACKS, ARRAY_BUFFER_SWEEP, EPILOGUE, MARKING_START])
const COMMAND_IN_URL = /\/ipc\/([^?]+)/

/** The tasks of the page's main thread that took `fromMs` or longer, in order. */
export async function longTasksOfTrace(file: string, fromMs: number): Promise<TraceTask[]> {
  const mainThreads = new Set<string>()
  const onThread: TraceEvent[] = []
  const calls: { ts: number; command: string }[] = []
  for await (const line of createInterface({ input: createReadStream(file), crlfDelay: Infinity })) {
    const text = line.trim().replace(/,$/, '')
    if (!text.startsWith('{"')) continue
    let event: TraceEvent
    try {
      event = JSON.parse(text) as TraceEvent
    } catch {
      continue
    }
    if (event.ph === 'M' && event.name === 'thread_name' && event.args?.name === 'CrRendererMain') mainThreads.add(`${event.pid}:${event.tid}`)
    else if (event.name === 'ResourceSendRequest') {
      const command = COMMAND_IN_URL.exec(event.args?.data?.url ?? '')
      if (command) calls.push({ ts: event.ts, command: decodeURIComponent(command[1]) })
    } else if (event.ph === 'X' && (event.name === 'RunTask' || INNER.has(event.name) || COLLECTOR_PAUSES.has(event.name))) onThread.push(event)
  }
  const events = onThread.filter((event) => mainThreads.has(`${event.pid}:${event.tid}`)).sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0))
  calls.sort((a, b) => a.ts - b.ts)
  const start = events[0]?.ts ?? 0
  const tasks: TraceTask[] = []
  let markingReason: string | null = null
  for (const [at, task] of events.entries()) {
    if (task.name === MARKING_START) markingReason = task.args?.value?.gc_reason ?? null
    if (task.name !== 'RunTask' || (task.dur ?? 0) < fromMs * 1000) continue
    const end = task.ts + task.dur!
    const sums = { collector: 0, weak: 0, arrayBuffers: 0, epilogue: 0 }
    let fullReason: string | null = null
    // Sorted by start, the longer first: what the task holds follows it.
    for (let next = at + 1; next < events.length && events[next].ts <= end; next++) {
      const inner = events[next]
      if (inner.name === 'RunTask' || inner.ts + (inner.dur ?? 0) > end) continue
      const ms = inner.dur ?? 0
      if (inner.name === MARKING_START) markingReason = inner.args?.value?.gc_reason ?? null
      else if (inner.name === WEAK_CALLBACKS) sums.weak += ms
      else if (inner.name === ARRAY_BUFFER_SWEEP) sums.arrayBuffers += ms
      else if (inner.name === EPILOGUE) sums.epilogue += ms
      else {
        sums.collector += ms
        if (inner.name === 'V8.GC_MARK_COMPACTOR') fullReason = markingReason ?? 'without incremental marking'
      }
    }
    const before = calls.filter((call) => call.ts <= task.ts).at(-1)
    tasks.push({
      at: (task.ts - start) / 1e6,
      ms: task.dur! / 1000,
      collectorMs: sums.collector / 1000,
      weakCallbacksMs: sums.weak / 1000,
      arrayBuffersMs: sums.arrayBuffers / 1000,
      epilogueMs: sums.epilogue / 1000,
      fullReason,
      after: before?.command ?? null,
    })
  }
  return tasks
}

/** A task as one line of a bench's report. */
export function taskLine(task: TraceTask): string {
  const after = task.after ? `, after ${task.after}` : ''
  const full = task.fullReason ? ` ending a full collection (${task.fullReason}; array buffers ${Math.round(task.arrayBuffersMs)} ms, epilogue ${Math.round(task.epilogueMs)} ms)` : ''
  return `+${task.at.toFixed(1)} s ${Math.round(task.ms)} ms (collector ${Math.round(task.collectorMs)} ms${full}, weak callbacks ${Math.round(task.weakCallbacksMs)} ms${after})`
}
