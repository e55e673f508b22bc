// Cold start of serve mode until its first answered call, over several runs.
// Run: node bench/serve-cold-start.mjs (needs build/verdalin). Prints "serve-cold-start: N ms" (median).
import { spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createInterface } from 'node:readline'

const binary = process.env.VERDALIN_BINARY ?? 'build/verdalin'
const runs = Number(process.env.RUNS ?? 15)

async function once() {
  const home = mkdtempSync(join(tmpdir(), 'verdalin-bench-'))
  const started = performance.now()
  const child = spawn(binary, ['--serve', '--port', '0'], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_STATE_HOME: join(home, 'state'), DISPLAY: '' },
    stdio: ['ignore', 'pipe', 'ignore'],
  })
  const url = await new Promise((resolve) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      if (line.startsWith('serving ')) resolve(new URL(line.slice('serving '.length)))
    })
  })
  const answer = await fetch(`${url.origin}/ipc/recent_log`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${url.searchParams.get('token')}` },
    body: '{"lines":1}',
  })
  await answer.text()
  const elapsed = performance.now() - started
  const exited = new Promise((resolve) => child.once('exit', resolve))
  child.kill('SIGTERM')
  await exited
  rmSync(home, { recursive: true, force: true })
  return elapsed
}

const times = []
for (let i = 0; i < runs; i++) times.push(await once())
times.sort((a, b) => a - b)
console.log(`serve-cold-start: ${Math.round(times[Math.floor(times.length / 2)])} ms`)
