// A fresh browser profile on the running back end's page, with helpers to reach the
// back end's channel from the test itself.
import type { Browser, BrowserContext, Page } from 'playwright-core'
import type { RunningBackend } from '../../support/backend'

export interface OpenedPage {
  context: BrowserContext
  page: Page
}

/** The stored tour of a user who has been through it, so the first-run tour covers no flow. */
export const tourGoneThrough = { 'verdalin.tour.v1': JSON.stringify({ skippedAt: '2026-01-01T00:00:00.000Z', seenParts: [] }) }

/** Puts the values into the profile's local storage where they are not set yet, before any page runs. */
export async function seedLocalStorage(context: BrowserContext, values: Record<string, string>): Promise<void> {
  await context.addInitScript((values) => {
    try {
      for (const [key, value] of Object.entries(values)) if (localStorage.getItem(key) === null) localStorage.setItem(key, value)
    } catch {
      // a page without storage of its own
    }
  }, values)
}

/**
 * A new profile showing the main page; waits until the page has mounted. Its local storage
 * is empty but for the tour gone through, unless `firstRun` asks for a first-time user.
 */
export async function openMainPage(
  browser: Browser,
  backend: RunningBackend,
  options: { colorScheme?: 'light' | 'dark'; route?: string; firstRun?: boolean } = {},
): Promise<OpenedPage> {
  const context = await browser.newContext({ colorScheme: options.colorScheme ?? 'light', viewport: { width: 1280, height: 800 } })
  if (!options.firstRun) await seedLocalStorage(context, tourGoneThrough)
  const page = await context.newPage()
  await page.goto(`${backend.url}#${options.route ?? '/'}`)
  await page.waitForSelector('#app > *')
  return { context, page }
}

/** Calls one of the back end's commands the way the page does. */
export async function callBackend<T>(backend: RunningBackend, command: string, args: Record<string, unknown>): Promise<T> {
  const response = await fetch(`${backend.base}/ipc/${encodeURIComponent(command)}`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${backend.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(args),
  })
  const body = (await response.json()) as T
  if (response.status !== 200) throw new Error(`${command}: ${String(body)}`)
  return body
}

/** The answers the next file and folder pickers give, in order. */
export async function queueDialogAnswers(backend: RunningBackend, answers: unknown[]): Promise<void> {
  const response = await fetch(`${backend.base}/test/dialog-answers`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${backend.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(answers),
  })
  if (!response.ok) throw new Error(`dialog answers refused: ${response.status} ${await response.text()}`)
}

/** The last lines of the log file, polled until one holds `text` or the time is up. */
export async function waitForLogLine(backend: RunningBackend, text: string, timeoutMs = 5000): Promise<string> {
  const until = Date.now() + timeoutMs
  for (;;) {
    const log = await callBackend<string>(backend, 'recent_log', { lines: 200 })
    const line = log.split('\n').find((l) => l.includes(text))
    if (line) return line
    if (Date.now() > until) throw new Error(`no log line with "${text}" in:\n${log}`)
    await new Promise((r) => setTimeout(r, 100))
  }
}

/**
 * Leaves nobody current. The person list makes its first person current whenever nobody
 * is, so it is first filtered down to nobody.
 */
export async function leaveNobodyCurrent(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const stores = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s
    await stores.get('persons')?.setFilter('qqqq-nobody')
    stores.get('selection').select(null)
  })
}
