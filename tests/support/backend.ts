// Starts the real back end in serve mode with its own home and XDG folders, for
// front-end tests and browser flows. Each instance is a fresh user on this machine.
import { spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { createInterface } from 'node:readline'

export interface RunningBackend {
  url: string
  base: string
  token: string
  home: string
  process: ChildProcess
  stop(): Promise<void>
}

/** Where a test build sends an outside host's requests: a loopback stand-in and the authority it is trusted by. */
export interface StandInRoute {
  address: string
  authority: string
}

export interface BackendOptions {
  testHooks?: boolean
  home?: string
  /** The online tile service's stand-in; without it, tile requests find nothing listening. */
  tileRoute?: StandInRoute
}

export const binaryPath = resolve(process.env.VERDALIN_BINARY ?? 'build/verdalin')

export async function startBackend(options: BackendOptions = {}): Promise<RunningBackend> {
  const home = options.home ?? mkdtempSync(join(tmpdir(), 'verdalin-test-home-'))
  for (const dir of ['.local/share', '.local/state', '.config', 'Documents']) mkdirSync(join(home, dir), { recursive: true })
  const args = ['--serve', '--port', '0']
  if (options.testHooks !== false) args.push('--test-hooks')
  const child = spawn(binaryPath, args, {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, '.local/share'),
      XDG_STATE_HOME: join(home, '.local/state'),
      XDG_CONFIG_HOME: join(home, '.config'),
      DISPLAY: '',
      WAYLAND_DISPLAY: '',
      // The update check at every start stays on this machine: nothing listens there.
      VERDALIN_TEST_UPDATE_ROUTE: process.env.VERDALIN_TEST_UPDATE_ROUTE ?? '127.0.0.1:9',
      // So do the online map's tiles.
      VERDALIN_TEST_TILE_ROUTE: options.tileRoute?.address ?? '127.0.0.1:9',
      VERDALIN_TEST_TILE_CA: options.tileRoute?.authority ?? '',
    },
    stdio: ['ignore', 'pipe', 'inherit'],
  })
  const url = await new Promise<string>((resolvePromise, reject) => {
    const lines = createInterface({ input: child.stdout! })
    const timer = setTimeout(() => reject(new Error('serve mode did not print its address')), 20_000)
    child.once('exit', (code) => reject(new Error(`back end exited with ${code}`)))
    lines.on('line', (line) => {
      const match = /^serving (http:\/\/\S+)$/.exec(line)
      if (match) {
        clearTimeout(timer)
        resolvePromise(match[1])
      }
    })
  })
  const parsed = new URL(url)
  return {
    url,
    base: parsed.origin,
    token: parsed.searchParams.get('token') ?? '',
    home,
    process: child,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r))
        child.kill('SIGTERM')
        await exited
      }
      if (!options.home) rmSync(home, { recursive: true, force: true })
    },
  }
}
