// What a process of the run (the back end) has used so far, read from the kernel: on a
// busy machine its processor time is a fairer figure than the time on the clock.
// The larger reads have forms that run off the calling thread: on a back end of some
// GB the kernel takes tens of ms over its mappings, which a bench measuring how long
// its page waits must not add to that wait.
import { readdirSync, readFileSync } from 'node:fs'
import { readFile } from 'node:fs/promises'

const statFields = (pid: number) => readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')

/** The processor time, user and system, the process has used so far, in ms. */
export function processCpuMs(pid: number): number {
  const fields = statFields(pid)
  // utime and stime, in clock ticks of 10 ms.
  return (Number(fields[11]) + Number(fields[12])) * 10
}

/** The processes below `pid` (its children, theirs and so on) whose command name is `name`. */
export function descendantsNamed(pid: number, name: string): number[] {
  const children = new Map<number, number[]>()
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const parent = Number(statFields(Number(entry))[1])
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)])
    } catch {
      // ended meanwhile
    }
  }
  const found: number[] = []
  const visit = (parent: number) => {
    for (const child of children.get(parent) ?? []) {
      try {
        if (readFileSync(`/proc/${child}/comm`, 'utf8').trim() === name) found.push(child)
      } catch {
        continue
      }
      visit(child)
    }
  }
  visit(pid)
  return found
}

/** The memory pages the process has touched for the first time so far (minor faults): each costs the kernel time. */
export function processMinorFaults(pid: number): number {
  return Number(statFields(pid)[7])
}

/**
 * The resident memory of the process now, in MB: all of it, and the part of its own
 * (not pages of mapped files such as the tree's database, which the kernel can drop).
 */
export async function processResidentMegabytes(pid: number): Promise<{ all: number; own: number; file: number }> {
  const status = await readFile(`/proc/${pid}/status`, 'utf8')
  const field = (name: string) => Math.round(Number(new RegExp(`${name}:\\s+(\\d+)`).exec(status)![1]) / 1024)
  return { all: field('VmRSS'), own: field('RssAnon'), file: field('RssFile') }
}

/**
 * The process's mappings of files whose name ends with `suffix` (a tree's database), and
 * the resident pages of each in MB: a page two mappings hold counts in the resident size
 * of both, once in the proportional sum of the process when no other process maps it.
 */
export async function fileMappingMegabytes(pid: number, suffix: string): Promise<number[]> {
  const mappings: number[] = []
  let inFile = false
  for (const line of (await readFile(`/proc/${pid}/smaps`, 'utf8')).split('\n')) {
    if (/^[0-9a-f]+-[0-9a-f]+ /.test(line)) inFile = line.trimEnd().endsWith(suffix)
    else if (inFile && line.startsWith('Rss:')) mappings.push(Math.round(Number(/(\d+)/.exec(line)![1]) / 1024))
  }
  return mappings
}

/** The peak resident memory of the process so far, in MB. */
export function processPeakMegabytes(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8')
  return Math.round(Number(/VmHWM:\s+(\d+)/.exec(status)![1]) / 1024)
}

/**
 * The process's memory now, in MB, each page counted once: a tree's file is mapped by each
 * of its connections, and the resident size counts its pages once per mapping.
 */
export function processProportionalMegabytes(pid: number): number {
  return pssMegabytes(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))
}

/** `processProportionalMegabytes`, read off the calling thread. */
export async function readProportionalMegabytes(pid: number): Promise<number> {
  return pssMegabytes(await readFile(`/proc/${pid}/smaps_rollup`, 'utf8'))
}

const pssMegabytes = (rollup: string) => Math.round(Number(/^Pss:\s+(\d+)/m.exec(rollup)![1]) / 1024)

export interface ProcessIo {
  reads: number
  writes: number
  readBytes: number
  writtenBytes: number
}

/**
 * The read and write calls the process has made so far and the bytes they moved, cache
 * or disk alike: unlike times, these counts do not change with the machine's load.
 */
export function processIo(pid: number): ProcessIo {
  const fields = Object.fromEntries(
    readFileSync(`/proc/${pid}/io`, 'utf8')
      .trim()
      .split('\n')
      .map((line) => line.split(': ') as [string, string]),
  )
  return { reads: Number(fields.syscr), writes: Number(fields.syscw), readBytes: Number(fields.rchar), writtenBytes: Number(fields.wchar) }
}
