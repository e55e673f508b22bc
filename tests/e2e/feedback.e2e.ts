// Reporting a problem as a person does: from an error toast, the Help menu and the crash
// dialog at start; the report goes to a stand-in endpoint on loopback through the back
// end, carries exactly the chosen parts, waits in the queue while the endpoint cannot be
// reached, and never follows a redirect to another host.
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { startStandInFeedback, type StandInFeedback } from '../support/standInFeedback'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, seedTree } from './support/treeData'

const session = useSession()
let endpoint: StandInFeedback
let elsewhere: StandInFeedback

beforeAll(async () => {
  endpoint = await startStandInFeedback()
  elsewhere = await startStandInFeedback()
})
afterAll(async () => {
  await endpoint.close()
  await elsewhere.close()
})

const hook = (last = 'verdalin-feedback') => `${endpoint.url}/webhook/${last}`

/** The main page with this feedback configuration stored, as a user who set it. */
async function pageWithEndpoint(config: { endpoint: string; apiKey: string }, extra: Record<string, string> = {}, beforeReload = () => {}) {
  const opened = await openMainPage(session.browser, session.backend)
  await opened.page.evaluate(
    ([value, more]) => {
      localStorage.setItem('verdalin.feedback.config.v1', value)
      for (const [key, text] of Object.entries(more)) localStorage.setItem(key, text)
    },
    [JSON.stringify(config), extra] as const,
  )
  beforeReload()
  await opened.page.reload()
  await opened.page.waitForSelector('#app > *')
  return opened
}

const dialog = (page: Page) => page.getByTestId('feedback-dialog')
const toasts = (page: Page) => page.getByRole('region', { name: /^Notifications/ })
const posts = (stand: StandInFeedback) => stand.seen.filter((request) => request.method === 'POST')
const queue = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.feedback.queue.v1') ?? '[]'))

async function openFromHelpMenu(page: Page): Promise<void> {
  await page.getByRole('navigation', { name: 'Hoofdmenu' }).getByRole('button', { name: 'Help' }).click()
  await page.getByRole('menuitem', { name: /Probleem melden/ }).click()
  await dialog(page).waitFor()
}

describe('the feedback dialog', () => {
  it("opens from an error toast's Report with the message and the recent log", async () => {
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    await page.evaluate(() => setTimeout(() => { throw new Error('the map could not be drawn') }))
    await toasts(page).getByRole('button', { name: 'Melden' }).click()
    await dialog(page).waitFor()
    await expect.poll(() => dialog(page).getByRole('textbox').inputValue()).toContain('the map could not be drawn')
    await expect.poll(() => dialog(page).locator('[data-diagnostics]').textContent()).toMatch(/[1-9]\d* regels/)
    // The screenshot was taken before the dialog opened, so it shows the page without it.
    expect(await dialog(page).locator('[data-annotation-surface]').count()).toBe(1)
    await context.close()
  })

  it('sends exactly the chosen parts with the key, and a blurred screenshot as the preview shows it', async () => {
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'sleutel-1' })
    await openFromHelpMenu(page)
    await dialog(page).getByRole('textbox').fill('Het venster bleef leeg na het openen')
    await dialog(page).getByRole('button', { name: 'Idee' }).click()
    await dialog(page).getByRole('switch', { name: 'Laatste logregels' }).click()
    await dialog(page).getByRole('switch', { name: 'Systeem en scherm' }).click()
    // A blur over the whole picture: from the letter-box beside it to past its far corner.
    const surface = dialog(page).locator('[data-annotation-surface]')
    await expect.poll(() => surface.evaluate((canvas: HTMLCanvasElement) => canvas.width)).toBeGreaterThan(100)
    const original = await surface.evaluate((canvas: HTMLCanvasElement) => canvas.toDataURL('image/png'))
    await dialog(page).getByRole('button', { name: 'Vervagen' }).click()
    const box = (await surface.boundingBox())!
    await page.mouse.move(box.x + 1, box.y + 1)
    await page.mouse.down()
    await page.mouse.move(box.x + box.width + 40, box.y + box.height + 40, { steps: 4 })
    await page.mouse.up()
    const preview = await surface.evaluate((canvas: HTMLCanvasElement) => canvas.toDataURL('image/jpeg', 0.8))
    await screenshot(dialog(page), 'feedback-dialog-blurred.png')
    await dialog(page).getByRole('button', { name: 'Versturen' }).click()
    await toasts(page).getByText('Melding verstuurd. Bedankt!').waitFor()
    const [sent] = posts(endpoint)
    expect(sent.apiKey).toBe('sleutel-1')
    expect(sent.path).toBe('/webhook/verdalin-feedback')
    const report = JSON.parse(sent.body)
    expect(Object.keys(report).sort()).toEqual(['attachments', 'category', 'createdAt', 'description', 'diagnostics', 'email', 'id', 'screenshot', 'severity', 'title', 'tree'])
    expect(report).toMatchObject({ title: 'Het venster bleef leeg na het openen', category: 'idea', severity: 2, email: '', attachments: [], tree: null })
    expect(Object.keys(report.diagnostics).sort()).toEqual(['app', 'commands', 'plugins', 'preset'])
    expect(report.screenshot).toBe(preview)
    // Pixelated all over: inside every cell of the grid the picture has lost its detail,
    // where the picture as taken has plenty. The drag began in the letter-box, so the
    // columns start at the left edge; the two pixels compared share a row.
    const detail = (url: string) => page.evaluate(async (source) => {
      const image = new Image()
      image.src = source
      await image.decode()
      const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height })
      const context = canvas.getContext('2d')!
      context.drawImage(image, 0, 0)
      const { data } = context.getImageData(0, 0, image.width, image.height)
      const columns = Math.round(image.width / 12)
      const rows = Math.round(image.height / 12)
      let most = 0
      for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
          const x = Math.floor(((column + 0.5) * image.width) / columns)
          const y = Math.floor(((row + 0.5) * image.height) / rows)
          const a = (y * image.width + (x - 2)) * 4
          const b = (y * image.width + (x + 2)) * 4
          for (let i = 0; i < 3; i++) most = Math.max(most, Math.abs(data[a + i] - data[b + i]))
        }
      }
      return most
    }, url)
        expect(await detail(original)).toBeGreaterThan(100)
    expect(await detail(report.screenshot)).toBeLessThan(40)
    // The endpoint is asked for the states of sent reports, by their ids.
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('feedback').refreshStatuses())
    expect(endpoint.seen.at(-1)?.path).toBe(`/webhook/verdalin-feedback/status?ids=${report.id}`)
    await expect.poll(() => page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.feedback.reports.v1')!)[0].status)).toBe('received')
    await context.close()
  })

  it('asks for a description before sending and titles the report by its first words', async () => {
    endpoint.seen.length = 0
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    await openFromHelpMenu(page)
    await dialog(page).getByRole('button', { name: 'Versturen' }).click()
    await dialog(page).getByRole('alert').getByText('Beschrijf kort wat er gebeurt.').waitFor()
    expect(await dialog(page).getByRole('textbox').evaluate((field) => field === document.activeElement)).toBe(true)
    expect(posts(endpoint)).toEqual([])
    await dialog(page).getByRole('textbox').fill('een twee drie vier vijf zes zeven acht negen tien\ntweede regel')
    await dialog(page).getByRole('button', { name: 'Versturen' }).click()
    await expect.poll(() => posts(endpoint).length).toBe(1)
    expect(JSON.parse(posts(endpoint)[0].body).title).toBe('een twee drie vier vijf zes zeven acht…')
    await context.close()
  })

  it('keeps a report that cannot be sent in the queue and sends it at the next start', async () => {
    endpoint.seen.length = 0
    const { context, page } = await pageWithEndpoint({ endpoint: hook('refuse'), apiKey: 'k' })
    await page.keyboard.press('Control+Shift+F')
    await dialog(page).waitFor()
    await dialog(page).getByRole('textbox').fill('Geen verbinding')
    await dialog(page).getByRole('button', { name: 'Versturen' }).click()
    await toasts(page).getByText(/Geen verbinding: de melding wordt bewaard/).waitFor()
    expect((await queue(page)).map((report: { title: string }) => report.title)).toEqual(['Geen verbinding'])
    await page.evaluate((value) => localStorage.setItem('verdalin.feedback.config.v1', value), JSON.stringify({ endpoint: hook(), apiKey: 'k' }))
    await page.reload()
    await toasts(page).getByText('1 wachtende melding verstuurd').waitFor()
    expect(posts(endpoint).map((request) => JSON.parse(request.body).title)).toEqual(['Geen verbinding', 'Geen verbinding'])
    expect(await queue(page)).toEqual([])
    await context.close()
  })

  it('does not follow a redirect to another host, so the key and the report never reach it', async () => {
    endpoint.seen.length = 0
    endpoint.redirectTo = `${elsewhere.url}/webhook/verdalin-feedback`
    const { context, page } = await pageWithEndpoint({ endpoint: hook('elsewhere'), apiKey: 'geheim' })
    await openFromHelpMenu(page)
    await dialog(page).getByRole('textbox').fill('Omgeleid')
    await dialog(page).getByRole('button', { name: 'Versturen' }).click()
    await toasts(page).getByText(/Geen verbinding: de melding wordt bewaard/).waitFor()
    expect(posts(endpoint).map((request) => request.apiKey)).toEqual(['geheim'])
    expect(elsewhere.seen).toEqual([])
    expect((await queue(page)).length).toBe(1)
    await context.close()
  })
})

describe('the attachments', () => {
  it('fit three with the screenshot counted as one, and refuse a file over 2 MB by name', async () => {
    const folder = join(session.backend.home, 'Documents')
    const file = (name: string, size: number) => {
      writeFileSync(join(folder, name), Buffer.alloc(size, 1))
      return join(folder, name)
    }
    const files = ['a.txt', 'b.pdf', 'c.png', 'd.json', 'e.log'].map((name) => file(name, 10))
    const exact = file('exact.ged', 2_097_152)
    const over = file('over.ged', 2_097_153)
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    await page.keyboard.press('Control+Shift+F')
    await dialog(page).waitFor()
    const add = dialog(page).getByRole('button', { name: /Toevoegen/ })
    const chips = dialog(page).locator('[data-attachment="file"]')
    const screenshotSwitch = dialog(page).getByRole('switch', { name: 'Schermafbeelding meesturen' })
    await queueDialogAnswers(session.backend, [files])
    await add.click()
    const names = async () => (await chips.allTextContents()).map((name) => name.trim())
    await expect.poll(names).toEqual(['a.txt', 'b.pdf'])
    await toasts(page).getByText('Niet meer dan 3 bijlagen; de rest is niet toegevoegd.').waitFor()
    expect(await add.isDisabled()).toBe(true)
    await dialog(page).getByRole('button', { name: 'Schermafbeelding niet meesturen' }).click()
    expect(await add.isDisabled()).toBe(false)
    expect(await screenshotSwitch.isDisabled()).toBe(false)
    await queueDialogAnswers(session.backend, [[over], [exact]])
    await add.click()
    await toasts(page).getByText('over.ged is groter dan 2 MB en is niet toegevoegd.').waitFor()
    await expect.poll(names).toEqual(['a.txt', 'b.pdf'])
    await add.click()
    await expect.poll(names).toEqual(['a.txt', 'b.pdf', 'exact.ged'])
    // Now the screenshot cannot be switched back on until a file goes.
    expect(await screenshotSwitch.isDisabled()).toBe(true)
    await chips.nth(0).getByRole('button', { name: 'Bijlage verwijderen' }).click()
    expect(await screenshotSwitch.isDisabled()).toBe(false)
    await context.close()
  })
})

describe('pasted images', () => {
  it('are named by their number and type', async () => {
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    await page.keyboard.press('Control+Shift+F')
    await dialog(page).waitFor()
    for (const type of ['image/png', 'image/jpeg']) {
      await dialog(page).evaluate((target, imageType) => {
        const data = new DataTransfer()
        data.items.add(new File([new Uint8Array([1, 2, 3])], 'clip', { type: imageType }))
        target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
      }, type)
    }
    const chips = dialog(page).locator('[data-attachment="file"]')
    await expect.poll(async () => (await chips.allTextContents()).map((name) => name.trim())).toEqual(['schermafbeelding-1.png', 'schermafbeelding-2.jpg'])
    await context.close()
  })
})

describe('the tree copy', () => {
  it('goes along only when switched on for the report, with the warning in sight, and its copy is removed', async () => {
    endpoint.seen.length = 0
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    const folder = join(session.backend.home, 'Documents')
    await createTreeFromStart(page, session.backend, folder, 'Familie Feedback')
    await seedTree(page, person('p1', 'Sjoerd', 'de Boer'))
    const send = async (withTree: boolean) => {
      await page.keyboard.press('Control+Shift+F')
      await dialog(page).waitFor()
      const copySwitch = dialog(page).getByRole('switch', { name: /Ook mijn stamboomgegevens meesturen/ })
      expect(await copySwitch.getAttribute('aria-checked')).toBe('false')
      expect(await dialog(page).locator('[data-tree-warning]').isVisible()).toBe(true)
      if (withTree) await copySwitch.click()
      await dialog(page).getByRole('textbox').fill(withTree ? 'met stamboom' : 'zonder stamboom')
      await dialog(page).getByRole('button', { name: 'Versturen' }).click()
      await dialog(page).waitFor({ state: 'detached' })
    }
    await send(false)
    await send(true)
    await expect.poll(() => posts(endpoint).length).toBe(2)
    const [without, withCopy] = posts(endpoint).map((request) => JSON.parse(request.body))
    expect(without.tree).toBeNull()
    expect(Buffer.from(withCopy.tree, 'base64').subarray(0, 15).toString()).toBe('SQLite format 3')
    const backups = join(folder, 'Familie Feedback.verdalin', 'backups')
    expect(readdirSync(backups).filter((name) => name.startsWith('feedback-'))).toEqual([])
    await context.close()
  })
})

describe('the feedback settings', () => {
  it('store the endpoint and key trimmed, and without an endpoint every report waits without a request', async () => {
    endpoint.seen.length = 0
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Instelling')
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
    await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Feedback & updates' }).click()
    const section = page.getByTestId('feedback-section')
    const address = section.getByLabel('Feedbackadres')
    expect(await address.inputValue()).toBe(hook())
    await section.getByLabel('API-sleutel').fill('  nieuwe-sleutel  ')
    await section.getByLabel('API-sleutel').press('Tab')
    const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.feedback.config.v1')!))
    await expect.poll(stored).toEqual({ endpoint: hook(), apiKey: 'nieuwe-sleutel' })
    await address.fill('   ')
    await address.press('Tab')
    await expect.poll(stored).toEqual({ endpoint: '', apiKey: 'nieuwe-sleutel' })
    await page.keyboard.press('Control+Shift+F')
    await dialog(page).waitFor()
    await dialog(page).getByRole('textbox').fill('Zonder adres')
    await dialog(page).getByRole('button', { name: 'Versturen' }).click()
    await toasts(page).getByText(/Geen verbinding: de melding wordt bewaard/).waitFor()
    expect(endpoint.seen).toEqual([])
    expect((await queue(page)).length).toBe(1)
    await context.close()
  })
  it('list the reports sent so far with the states the endpoint gives, asked for when shown', async () => {
    endpoint.seen.length = 0
    const reports = [
      { id: 'r-waiting', title: 'Nog niet weg', createdAt: '2026-12-18T10:00:00.000Z', status: 'queued' },
      { id: 'r-sent', title: 'Kaart laadt traag', createdAt: '2026-12-17T09:30:00.000Z', status: 'sent' },
    ]
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' }, { 'verdalin.feedback.reports.v1': JSON.stringify(reports) })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Meldingen')
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
    await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Feedback & updates' }).click()
    const list = page.getByTestId('feedback-reports')
    await list.getByText('Mijn meldingen').waitFor()
    const states = list.getByTestId('feedback-report-state')
    // Only the sent report is asked for; the endpoint calls it received.
    await expect.poll(() => states.allTextContents()).toEqual(['wacht', 'ontvangen'])
    expect(endpoint.seen.map((request) => request.path)).toEqual(['/webhook/verdalin-feedback/status?ids=r-sent'])
    await expect(list.getByTestId('feedback-report').first().textContent()).resolves.toContain('Nog niet weg')
    await context.close()
  })

  it('say so when no report was sent yet', async () => {
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Geen Meldingen')
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
    await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Feedback & updates' }).click()
    await page.getByTestId('feedback-reports').getByText('Je hebt nog geen meldingen verstuurd.').waitFor()
    await context.close()
  })
})

describe('the crash dialog', () => {
  it('shows after a crash was left behind, reports it prefilled, and only once', async () => {
    const appData = join(session.backend.home, '.local/share/nl.verdalin.desktop')
    const leaveCrash = () => {
      mkdirSync(appData, { recursive: true })
      writeFileSync(join(appData, 'last-crash.txt'), 'panicked at backend/x.cpp:1:2:\nboom')
    }
    const crashes = { 'verdalin.crash.v1': 'unhandled: page boom' }
    const { context, page } = await pageWithEndpoint({ endpoint: hook(), apiKey: 'k' }, crashes, leaveCrash)
    const crash = page.getByTestId('crash-dialog')
    await crash.waitFor()
    expect(await crash.getByRole('heading').textContent()).toBe('Er ging de vorige keer iets mis')
    await crash.getByRole('button', { name: 'Melden' }).click()
    await dialog(page).waitFor()
    expect(await dialog(page).getByRole('textbox').inputValue()).toBe('panicked at backend/x.cpp:1:2:\nboom\nunhandled: page boom')
    await dialog(page).getByRole('button', { name: 'Annuleren' }).click()
    await page.reload()
    await page.waitForSelector('#app > *')
    await page.waitForTimeout(500)
    expect(await crash.count()).toBe(0)
    await context.close()
  })
})
