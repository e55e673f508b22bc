// Updating as a person meets it: the offer of a found release with its notes, postponing
// it, the install with its progress and its failure, the About dialog with the way back,
// the release notes after an update, and the hourly check. The back end's update
// commands are answered in the page's traffic, so nothing leaves the machine.
import type { BrowserContext, Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { tourGoneThrough } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'

const session = useSession()

type Answer = { ok: unknown } | { error: string } | { stream: unknown[]; end: { ok: unknown } | { error: string } }

interface StandIn {
  calls: { command: string; args: Record<string, unknown> }[]
  answer: Partial<Record<string, Answer>>
  /** An answer held back until released, so the page can be seen while it waits. */
  hold: Partial<Record<string, Promise<void>>>
}

const commands = ['check_update', 'install_update', 'previous_installer', 'open_previous_installer', 'plugin:process|restart']

async function openWith(stand: StandIn, storage: Record<string, string> = {}, clock = false): Promise<{ context: BrowserContext; page: Page }> {
  const context = await session.browser.newContext({ colorScheme: 'light', viewport: { width: 1280, height: 800 } })
  await context.addInitScript((items) => {
    if (sessionStorage.getItem('seeded')) return
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value)
    sessionStorage.setItem('seeded', '1')
  }, { ...tourGoneThrough, ...storage })
  await context.route(
    (url) => commands.some((command) => url.pathname.endsWith(`/ipc/${encodeURIComponent(command)}`)),
    async (route: Route) => {
      const command = decodeURIComponent(new URL(route.request().url()).pathname.split('/').pop()!)
      stand.calls.push({ command, args: JSON.parse(route.request().postData() ?? '{}') })
      await stand.hold[command]
      const answer = stand.answer[command] ?? { ok: null }
      if ('stream' in answer) {
        const lines = [...answer.stream.map((message) => ({ channel: 1, message })), answer.end]
        const body = lines.map((line) => JSON.stringify(line)).join('\n') + '\n'
        return route.fulfill({ status: 200, contentType: 'application/x-ndjson', body })
      }
      if ('error' in answer) return route.fulfill({ status: 500, contentType: 'text/plain', body: answer.error })
      return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(answer.ok) })
    },
  )
  const page = await context.newPage()
  if (clock) await page.clock.install()
  await page.goto(session.backend.url)
  await page.waitForSelector('#app > *')
  return { context, page }
}

const release = { version: '0.20.0', notes: '## Nieuw\n- Kaarten per plaats\n- **breaking:** Nieuwe bestandsvorm\n## Opgelost\n- Sneller opstarten', date: '2026-12-01' }
const updateDialog = (page: Page) => page.getByTestId('update-dialog')
const aboutDialog = (page: Page) => page.getByTestId('about-dialog')
const notesDialog = (page: Page) => page.getByTestId('release-notes-dialog')
const checks = (stand: StandIn) => stand.calls.filter((call) => call.command === 'check_update')
const seenNotes = { 'verdalin.releasenotes.v1': JSON.stringify({ lastSeenVersion: '0.19.0' }) }

async function fromHelpMenu(page: Page, item: string): Promise<void> {
  await page.getByRole('navigation', { name: 'Hoofdmenu' }).getByRole('button', { name: 'Help' }).click()
  await page.getByRole('menuitem', { name: item }).click()
}

describe('updating the program', () => {
  it('offers a found release at start with its notes, and Later postpones that version', async () => {
    const stand: StandIn = { calls: [], answer: { check_update: { ok: release } }, hold: {} }
    const { context, page } = await openWith(stand, seenNotes)
    await updateDialog(page).waitFor()
    expect(checks(stand)[0].args).toEqual({ channel: 'stable', base: null })
    await expect.poll(() => updateDialog(page).innerText()).toContain('Van versie 0.19.0 naar 0.20.0')
    const notes = await page.getByTestId('update-notes').innerText()
    expect(notes).toContain('Kaarten per plaats')
    expect(notes).toMatch(/Belangrijk:\s*Nieuwe bestandsvorm/)
    await screenshot(updateDialog(page), 'update-dialog.png')
    await page.keyboard.press('Escape')
    await expect.poll(() => updateDialog(page).count()).toBe(0)
    expect(await page.evaluate(() => localStorage.getItem('verdalin.update.snoozed.v1'))).toBe('0.20.0')
    // Postponed or not, the Help menu's dot stays while the release is there.
    expect(await page.getByTestId('menu-indicator').getAttribute('title')).toBe('Update beschikbaar: 0.20.0')
    await page.reload()
    await page.waitForSelector('#app > *')
    await expect.poll(() => checks(stand).length).toBe(2)
    await page.waitForTimeout(500)
    expect(await updateDialog(page).count()).toBe(0)
    // Asked for, the postponed version is offered again.
    await fromHelpMenu(page, 'Zoeken naar updates')
    await updateDialog(page).waitFor()
    await context.close()
  })

  it('installs with progress, shows a failure in the dialog and restarts when nothing was newer', async () => {
    let release0: () => void = () => {}
    const stand: StandIn = {
      calls: [],
      answer: {
        check_update: { ok: release },
        install_update: {
          stream: [{ done: 262144, total: 600000 }],
          end: { error: 'the signature does not match the file' },
        },
      },
      hold: { install_update: new Promise<void>((resolve) => (release0 = resolve)) },
    }
    const { context, page } = await openWith(stand, seenNotes)
    await updateDialog(page).waitFor()
    await page.getByRole('button', { name: 'Nu bijwerken' }).click()
    await expect.poll(() => page.getByTestId('update-progress').innerText()).toContain('0.0 MB gedownload')
    expect(await page.getByRole('button', { name: 'Bijwerken…' }).isDisabled()).toBe(true)
    expect(await page.getByRole('button', { name: 'Later' }).isDisabled()).toBe(true)
    await page.keyboard.press('Escape')
    expect(await updateDialog(page).count()).toBe(1)  // an install cannot be closed away
    release0()
    await expect.poll(() => page.getByTestId('update-error').innerText()).toBe('Kon niet bijwerken: the signature does not match the file')
    expect(stand.calls.find((call) => call.command === 'install_update')?.args).toEqual({ channel: 'stable', onProgress: { __channel__: expect.any(Number) } })
    stand.answer.install_update = { stream: [], end: { ok: null } }
    await page.getByRole('button', { name: 'Nu bijwerken' }).click()
    await expect.poll(() => stand.calls.some((call) => call.command === 'plugin:process|restart')).toBe(true)
    await context.close()
  })

  it('shows the version and channel in About, checks from there and goes back to the saved version', async () => {
    const stand: StandIn = {
      calls: [],
      answer: { previous_installer: { ok: '0.18.2' }, open_previous_installer: { error: 'the saved version 0.18.2 has been changed or damaged and is not used' } },
      hold: {},
    }
    const { context, page } = await openWith(stand, { ...seenNotes, 'verdalin.channel.v1': 'beta' })
    await fromHelpMenu(page, 'Over Verdalin')
    await aboutDialog(page).waitFor()
    expect(await page.getByTestId('about-version').innerText()).toBe('0.19.0')
    expect(await page.getByTestId('about-channel').innerText()).toBe('beta')
    const back = page.getByRole('button', { name: 'Terug naar versie 0.18.2' })
    await back.waitFor()
    await screenshot(aboutDialog(page), 'about-dialog.png')
    await back.click()
    await expect.poll(() => page.getByRole('region', { name: /^Notifications/ }).innerText()).toContain(
      'Kon het installatieprogramma niet starten: the saved version 0.18.2 has been changed or damaged and is not used',
    )
    await page.getByRole('button', { name: 'Zoeken naar updates' }).click()
    await expect.poll(() => page.getByRole('region', { name: /^Notifications/ }).innerText()).toContain('Verdalin is bijgewerkt.')
    expect(checks(stand).at(-1)?.args).toEqual({ channel: 'beta', base: null })
    await context.close()
  })

  it('disables the way back while no previous version is saved', async () => {
    const stand: StandIn = { calls: [], answer: {}, hold: {} }
    const { context, page } = await openWith(stand, seenNotes)
    expect(await page.getByTestId('menu-indicator').count()).toBe(0)
    await fromHelpMenu(page, 'Over Verdalin')
    const none = page.getByRole('button', { name: 'Geen vorige versie bewaard' })
    await none.waitFor()
    expect(await none.isDisabled()).toBe(true)
    await context.close()
  })

  it('checks every hour, but not a second time while a check still runs', async () => {
    let finish: () => void = () => {}
    const stand: StandIn = { calls: [], answer: {}, hold: { check_update: new Promise<void>((resolve) => (finish = resolve)) } }
    const { context, page } = await openWith(stand, seenNotes, true)
    await expect.poll(() => checks(stand).length).toBe(1)
    await page.clock.runFor(3_600_000)
    await page.waitForTimeout(300)
    expect(checks(stand)).toHaveLength(1)
    finish()
    stand.hold = {}
    await page.clock.runFor(3_600_000)
    await expect.poll(() => checks(stand).length).toBe(2)
    await context.close()
  })
})

describe('the release notes', () => {
  it('show once after an update what changed since the version used before', async () => {
    const stand: StandIn = { calls: [], answer: {}, hold: {} }
    const { context, page } = await openWith(stand, { 'verdalin.releasenotes.v1': JSON.stringify({ lastSeenVersion: '0.3.0' }) })
    await notesDialog(page).waitFor()
    const sections = notesDialog(page).locator('details')
    expect(await sections.count()).toBe(2)
    expect(await sections.nth(0).getAttribute('open')).not.toBeNull()
    expect(await sections.nth(1).getAttribute('open')).toBeNull()
    expect(await sections.nth(0).innerText()).toContain('Zoeken in Open Archieven vanaf de persoonskaart')
    await screenshot(notesDialog(page), 'release-notes.png')
    await page.getByRole('button', { name: 'Sluiten' }).last().click()
    await expect.poll(() => notesDialog(page).count()).toBe(0)
    expect(await page.evaluate(() => localStorage.getItem('verdalin.releasenotes.v1'))).toBe(JSON.stringify({ lastSeenVersion: '0.19.0' }))
    await fromHelpMenu(page, 'Wat is er nieuw')
    await expect.poll(() => notesDialog(page).locator('details').count()).toBe(3)
    await context.close()
  })

  it('wait while the update dialog is open', async () => {
    const stand: StandIn = { calls: [], answer: { check_update: { ok: release } }, hold: {} }
    const { context, page } = await openWith(stand, { 'verdalin.releasenotes.v1': JSON.stringify({ lastSeenVersion: '0.4.0' }) })
    await updateDialog(page).waitFor()
    await page.waitForTimeout(1500)
    expect(await notesDialog(page).count()).toBe(0)
    await page.getByRole('button', { name: 'Later' }).click()
    await notesDialog(page).waitFor({ timeout: 5000 })
    await context.close()
  })
})
