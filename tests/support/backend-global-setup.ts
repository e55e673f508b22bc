// One back end in serve mode for the whole Vitest run; tests reach it through
// `inject('backend')` and `useBackend()` from tests/support/channel.ts.
import type { TestProject } from 'vitest/node'
import { startBackend, type RunningBackend } from './backend'

let running: RunningBackend | undefined

export async function setup(project: TestProject) {
  running = await startBackend()
  project.provide('backend', { base: running.base, token: running.token, home: running.home, pid: running.process.pid! })
}

export async function teardown() {
  await running?.stop()
}

declare module 'vitest' {
  export interface ProvidedContext {
    /** `pid` lets benchmarks read the back end's processor time and memory. */
    backend: { base: string; token: string; home: string; pid: number }
  }
}
