// The report window as a person uses it: opened from the toolbar, every report of the
// catalogue shown, printed, copied and saved, and the tree's report settings edited.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { gradientPng } from './support/pngFile'
import { selectPerson } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { queryTree, seedTree } from './support/treeData'
import { wiersmaFamily } from './support/wiersmaFamily'

const session = useSession()

async function openFamily(name: string): Promise<Page> {
  const { page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await seedTree(page, wiersmaFamily)
  await selectPerson(page, 'pieter')
  return page
}

const windowOf = (page: Page) => page.getByTestId('report-window')
const sheetTitle = (page: Page) => windowOf(page).getByTestId('report-sheet').locator('h1')
const sheetText = (page: Page) => windowOf(page).getByTestId('report-sheet').innerText()
const toolbarButton = (page: Page) => page.locator('[data-toolbar-item=reports]')
const reportButton = (page: Page, id: string) => windowOf(page).locator(`[data-report-button=${id}]`)

async function showReport(page: Page, id: string): Promise<void> {
  await windowOf(page).locator(`[data-report=${id}]`).click()
  await expect.poll(() => windowOf(page).locator(`[data-report=${id}]`).getAttribute('aria-current')).toBe('true')
}

const catalogueIds = (page: Page) => page.evaluate(() => [...document.querySelectorAll('[data-report]')].map((button) => button.getAttribute('data-report')!))

describe('the report window', () => {
  it('opens from the toolbar on the current person and shows every report of the catalogue', async () => {
    const page = await openFamily('Familie Wiersma')
    await toolbarButton(page).click()
    await expect.poll(() => sheetTitle(page).textContent()).toBe('Persoonskaart')
    expect(await sheetText(page)).toContain('Pieter Wiersma')
    expect(await windowOf(page).getByTestId('report-person-name').textContent()).toBe('Pieter Wiersma')

    const ids = await catalogueIds(page)
    expect(ids).toHaveLength(31)
    expect(ids.slice(0, 2)).toEqual(['personSheet', 'familySheet'])
    expect(ids.at(-1)).toBe('lifeStory')
    // The overviews stand under their caption, which comes once.
    await expect.poll(() => windowOf(page).getByText('Overzichten', { exact: true }).count()).toBe(1)

    for (const id of ids) {
      await showReport(page, id)
      if (id === 'decorativeTree') {
        await windowOf(page).getByTestId('decorative-tree').waitFor()
        expect(await windowOf(page).getByTestId('report-bar').count()).toBe(0)
        expect(await windowOf(page).getByTestId('report-settings-toggle').count()).toBe(0)
        continue
      }
      await expect.poll(() => windowOf(page).getByTestId('report-status').textContent()).not.toBe('Bezig…')
      expect(await windowOf(page).getByRole('alert').count(), id).toBe(0)
      await expect.poll(() => sheetTitle(page).count(), { message: id }).toBe(1)
      expect(await reportButton(page, 'saveCsv').count(), id).toBe(id.startsWith('ov') ? 1 : 0)
      expect(await reportButton(page, 'booklet').count(), id).toBe(id === 'ahnentafel' ? 1 : 0)
    }
    await page.close()
  })

  it('follows the selection, takes its parameters and rebuilds after a change of the tree', async () => {
    const page = await openFamily('Familie Parameters')
    await toolbarButton(page).click()
    await expect.poll(() => sheetText(page)).toContain('Pieter Wiersma')
    await selectPerson(page, 'jan')
    await expect.poll(() => windowOf(page).getByTestId('report-person-name').textContent()).toBe('Jan Wiersma')
    await expect.poll(() => sheetText(page)).toContain('Jan Wiersma')

    // A change of the data, as a command's, shows at once.
    await seedTree(page, [['UPDATE names SET given = ? WHERE person_id = ?', ['Johannes', 'jan']]])
    await expect.poll(() => sheetText(page)).toContain('Johannes Wiersma')

    // Generations are kept within 1 to 40, and 4 stands for what is no number.
    await showReport(page, 'descendants')
    const generations = windowOf(page).getByTestId('report-generations')
    for (const [typed, kept] of [['55', 40], ['0', 4], ['2', 2]] as const) {
      await generations.fill(typed)
      await generations.press('Enter')
      await generations.blur()
      await expect.poll(() => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('reports').params.generations)).toBe(kept)
      expect(await generations.inputValue()).toBe(String(kept))
    }

    // The surname reports take the typed name.
    await showReport(page, 'surnameLine')
    await windowOf(page).getByTestId('report-surname').fill('Wiersma')
    await windowOf(page).getByTestId('report-surname').press('Enter')
    await expect.poll(() => windowOf(page).getByTestId('report-status').textContent()).toBe('Wiersma · 3')

    // A report that needs a person says so while nobody is chosen, without an error.
    await showReport(page, 'personSheet')
    await page.evaluate(() => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('reports').personId = null))
    await windowOf(page).getByTestId('report-preview').getByText('Kies een persoon.').waitFor()
    expect(await windowOf(page).getByRole('alert').count()).toBe(0)
    expect(await reportButton(page, 'print').isDisabled()).toBe(true)
    await page.close()
  })

  it('prints only the report, and copies and saves it as HTML and CSV', async () => {
    const page = await openFamily('Familie Afdruk')
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'])
    await toolbarButton(page).click()
    await expect.poll(() => sheetText(page)).toContain('Pieter Wiersma')

    // Printing shows the print root under the body alone.
    await page.evaluate(() => {
      window.print = () => {
        ;(window as any).printed = (window as any).printed ?? []
        ;(window as any).printed.push(document.querySelector('body > .report-print-root')?.innerHTML ?? null)
      }
    })
    await reportButton(page, 'print').click()
    const printed = await page.evaluate(() => (window as any).printed as string[])
    expect(printed).toHaveLength(1)
    expect(printed[0]).toMatch(/^<style>@page \{ size: A4;[\s\S]*<\/style><article class="report"><h1>Persoonskaart<\/h1>/)
    expect(await page.locator('.report-print-root').isVisible()).toBe(false)
    await page.emulateMedia({ media: 'print' })
    expect(await page.locator('#app').isVisible()).toBe(false)
    expect(await page.locator('.report-print-root').isVisible()).toBe(true)
    await page.emulateMedia({ media: 'screen' })
    expect(await page.locator('#app').isVisible()).toBe(true)

    await reportButton(page, 'copy').click()
    await page.getByText('Rapport gekopieerd').waitFor()
    const copied = await page.evaluate(async () => {
      const [item] = await navigator.clipboard.read()
      return { text: await (await item.getType('text/plain')).text(), html: await (await item.getType('text/html')).text() }
    })
    expect(copied.text.split('\n')[0]).toBe('Persoonskaart')
    expect(copied.text).toContain('Pieter Wiersma')
    expect(copied.html).toContain('<article class="report"><h1>Persoonskaart</h1>')

    const folder = join(session.backend.home, 'Documents')
    await queueDialogAnswers(session.backend, [join(folder, 'pieter.html')])
    await reportButton(page, 'saveHtml').click()
    await page.getByText('pieter.html opgeslagen').waitFor()
    const html = readFileSync(join(folder, 'pieter.html'), 'utf8')
    expect(html.startsWith('<!doctype html><html lang="nl">')).toBe(true)
    expect(html).toContain('Pieter Wiersma')

    // A cancelled dialog writes nothing and says nothing.
    const toasts = () => page.locator('[data-sonner-toast]').count()
    const before = await toasts()
    await queueDialogAnswers(session.backend, [null])
    await reportButton(page, 'saveHtml').click()
    await page.waitForTimeout(500)
    expect(await toasts()).toBe(before)

    // A write the back end refuses shows its reason.
    await queueDialogAnswers(session.backend, ['/proc/verdalin-report.html'])
    await reportButton(page, 'saveHtml').click()
    await page.getByText(/^Er ging iets mis: /).first().waitFor()

    await showReport(page, 'ovSurnames')
    await queueDialogAnswers(session.backend, [join(folder, 'namen.csv')])
    await reportButton(page, 'saveCsv').click()
    await page.getByText('namen.csv opgeslagen').waitFor()
    const csv = readFileSync(join(folder, 'namen.csv'))
    expect([...csv.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf])
    for (const line of csv.subarray(3).toString('utf8').split(/(?<=\r\n)/).filter((line) => line !== '')) expect(line.endsWith('\r\n')).toBe(true)
    await page.close()
  })

  it("shows the subject's portrait from the tree's media folder once photos are on", async () => {
    const page = await openFamily('Familie Foto')
    const treePath = await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.path as string)
    mkdirSync(join(treePath, 'media'), { recursive: true })
    writeFileSync(join(treePath, 'media', 'pieter.png'), gradientPng(60, 80, 2))
    await seedTree(page, [
      ["INSERT INTO media (id, file_name, original_name, mime, width, height, publish, created_at) VALUES ('m1', 'pieter.png', 'pieter.png', 'image/png', 60, 80, 1, 'x')"],
      ["INSERT INTO media_links (id, media_id, target_type, target_id, is_primary) VALUES ('l1', 'm1', 'person', 'pieter', 1)"],
    ])
    await toolbarButton(page).click({ modifiers: ['Shift'] })
    await expect.poll(() => sheetText(page)).toContain('Pieter Wiersma')
    const portrait = windowOf(page).getByTestId('report-sheet').locator('img')
    expect(await portrait.count()).toBe(0)
    await windowOf(page).locator('[data-setting=photos]').check()
    await expect.poll(() => portrait.evaluate((image: HTMLImageElement) => image.complete && image.naturalWidth)).toBe(60)
    await page.close()
  })

  it('says so when the clipboard refuses the report', async () => {
    const page = await openFamily('Familie Klembord')
    await toolbarButton(page).click()
    await expect.poll(() => sheetText(page)).toContain('Pieter Wiersma')
    await page.evaluate(() => {
      navigator.clipboard.write = () => Promise.reject(new DOMException('refused', 'NotAllowedError'))
    })
    await reportButton(page, 'copy').click()
    await page.getByText('Kopiëren is niet gelukt').waitFor()
    await page.close()
  })

  it('offers every report on a right click of the toolbar button, and the settings first on Shift', async () => {
    const page = await openFamily('Familie Menu')
    await toolbarButton(page).click({ button: 'right' })
    const menu = page.getByRole('menu')
    await expect.poll(() => menu.getByRole('menuitem').count()).toBe(31)
    expect(await menu.getByRole('menuitem').first().textContent()).toBe('Persoonskaart')
    await menu.getByRole('menuitem', { name: 'Kwartierstaat' }).click()
    await expect.poll(() => sheetTitle(page).textContent()).toBe('Kwartierstaat')
    expect(await windowOf(page).getByTestId('report-settings').count()).toBe(0)
    const booklet = join(session.backend.home, 'Documents', 'kwartierstaatcahier.pdf')
    await queueDialogAnswers(session.backend, [booklet])
    await reportButton(page, 'booklet').click()
    await page.getByText('kwartierstaatcahier.pdf opgeslagen').waitFor()
    expect(readFileSync(booklet).subarray(0, 5).toString('latin1')).toBe('%PDF-')

    await toolbarButton(page).click({ modifiers: ['Shift'] })
    await expect.poll(() => sheetTitle(page).textContent()).toBe('Persoonskaart')
    await windowOf(page).getByTestId('report-settings').waitFor()
    await screenshot(page, 'report-window.png')

    // Another part of the program asks for a report by the window event.
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('verdalin:report', { detail: { id: 'descendants', settingsFirst: false } })))
    await expect.poll(() => sheetTitle(page).textContent()).toBe('Parenteel')
    expect(await windowOf(page).getByTestId('report-settings').count()).toBe(0)

    // In English the menu names the reports in English.
    await page.evaluate(() => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs.language = 'en'))
    await toolbarButton(page).click({ button: 'right' })
    expect(await menu.getByRole('menuitem').first().textContent()).toBe('Person sheet')
    await page.keyboard.press('Escape')
    await page.close()
  })

  it('keeps the privacy settings in the tree, applies them at once and reads them again', async () => {
    const page = await openFamily('Familie Privacy')
    await selectPerson(page, 'sytske')
    await toolbarButton(page).click({ modifiers: ['Shift'] })
    const form = windowOf(page).getByTestId('report-settings')
    // Sytske counts as living, so her sheet names her "Privé".
    await expect.poll(() => sheetText(page)).toContain('Privé')
    expect(await sheetText(page)).not.toContain('Sytske')

    await form.locator('[data-setting="privacy.display"]').selectOption('name')
    await expect.poll(() => sheetText(page)).toContain('Sytske Wiersma')
    const living = form.locator('[data-setting="privacy.livingWithinYears"]')
    await living.fill('-5')
    await living.press('Enter')
    await expect.poll(() => living.inputValue()).toBe('0')
    const fontSize = form.locator('[data-setting=fontSize]')
    await fontSize.fill('30')
    await fontSize.press('Enter')
    await expect.poll(() => fontSize.inputValue()).toBe('18')
    await form.locator('[data-setting="privacy.enabled"]').uncheck()
    await expect.poll(() => form.locator('[data-setting="privacy.display"]').count()).toBe(0)

    const stored = async () => JSON.parse((await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'reports'"))[0]?.value ?? 'null')
    await expect.poll(stored).toMatchObject({ fontSize: 18, privacy: { enabled: false, livingWithinYears: 0, display: 'name' } })

    // Without a tree the defaults hold; this tree's settings come back when it is opened again.
    const path = await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.path as string)
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').close())
    const reports = () => page.evaluate(() => JSON.parse(JSON.stringify((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('reports').settings)))
    await expect.poll(reports).toMatchObject({ fontSize: 11, privacy: { enabled: true, livingWithinYears: 110, display: 'label' } })
    await page.evaluate((path) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').openPath(path), path)
    await expect.poll(reports).toMatchObject({ fontSize: 18, privacy: { enabled: false, livingWithinYears: 0, display: 'name' } })
    await page.close()
  })
})
