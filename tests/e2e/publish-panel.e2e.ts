// The publish panel as a person uses it: opened from the File menu, the family book, the
// tables and the website made into places the user picks, cancelled pickers, a folder
// that already holds files, and the privacy filter shared with the report window.
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage, queueDialogAnswers } from './support/page'
import { selectPerson } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { queryTree, seedTree } from './support/treeData'
import { wiersmaFamily } from './support/wiersmaFamily'

const session = useSession()

const panelOf = (page: Page) => page.getByTestId('publish-panel')
const outputButton = (page: Page, kind: string) => panelOf(page).locator(`[data-output=${kind}]`)
const resultLine = (page: Page) => panelOf(page).getByTestId('publish-result')

async function openPanel(name: string): Promise<Page> {
  const { page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await seedTree(page, wiersmaFamily)
  await selectPerson(page, 'pieter')
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Publiceren en exporteren' }).click()
  await panelOf(page).waitFor()
  return page
}

function freshFolder(name: string): string {
  const folder = join(session.backend.home, 'Documents', name)
  mkdirSync(folder, { recursive: true })
  return folder
}

describe('the publish panel', () => {
  it('makes the family book, the tables and the website into the places picked', async () => {
    const page = await openPanel('Familie Publiek')
    await screenshot(page, 'publish-panel')

    // A cancelled picker writes nothing and leaves no result line.
    await queueDialogAnswers(session.backend, [null])
    await outputButton(page, 'tables').click()
    await expect.poll(() => outputButton(page, 'tables').isEnabled()).toBe(true)
    expect(await resultLine(page).count()).toBe(0)

    const book = join(session.backend.home, 'Documents', 'boek-wiersma.html')
    await panelOf(page).getByTestId('publish-title').fill('Wiersma <en> familie')
    await panelOf(page).getByTestId('publish-generations').fill('2')
    await queueDialogAnswers(session.backend, [book])
    await outputButton(page, 'book').click()
    await expect.poll(() => resultLine(page).innerText()).toBe('Boek opgeslagen: boek-wiersma.html')
    const bookHtml = readFileSync(book, 'utf8')
    expect(bookHtml).toContain('Wiersma &lt;en&gt; familie')
    expect(bookHtml).toContain('Jan Wiersma')
    expect(bookHtml).not.toContain('Sytske')

    const tables = freshFolder('tabellen')
    await queueDialogAnswers(session.backend, [tables])
    await outputButton(page, 'tables').click()
    await expect.poll(() => resultLine(page).innerText()).toBe('4 bestanden geschreven, 1 personen verborgen of beperkt')
    expect(readdirSync(tables).sort()).toEqual(['feiten.csv', 'getuigen.csv', 'notities.csv', 'personen.csv'])

    const site = freshFolder('website')
    await queueDialogAnswers(session.backend, [site])
    await outputButton(page, 'website').click()
    await expect.poll(() => resultLine(page).innerText(), { timeout: 20_000 }).toMatch(/^\d+ bestanden geschreven, 1 personen verborgen of beperkt$/)
    expect(existsSync(join(site, 'nl', 'search.html'))).toBe(true)
    expect(readFileSync(join(site, 'index.html'), 'utf8')).toContain('url=nl/index.html')

    // A folder that already holds files is refused before anything is written.
    const used = freshFolder('gebruikt')
    writeFileSync(join(used, 'index.html'), 'mijn eigen pagina')
    await queueDialogAnswers(session.backend, [used])
    await outputButton(page, 'website').click()
    await page.getByText('Deze map bevat al bestanden. Kies een lege of nieuwe map.').first().waitFor()
    expect(readdirSync(used)).toEqual(['index.html'])
    expect(readFileSync(join(used, 'index.html'), 'utf8')).toBe('mijn eigen pagina')
    await page.close()
  })

  it('edits the privacy filter the report window reads, and offers the book only with a person', async () => {
    const page = await openPanel('Familie Privé')
    const privacy = panelOf(page).getByTestId('publish-privacy')
    await privacy.locator('[data-setting="privacy.livingWithinYears"]').fill('-5')
    await privacy.locator('[data-setting="privacy.livingWithinYears"]').press('Tab')
    await expect.poll(() => privacy.locator('[data-setting="privacy.livingWithinYears"]').inputValue()).toBe('0')
    await privacy.locator('[data-setting="privacy.enabled"]').uncheck()
    await expect.poll(() => privacy.locator('[data-setting="privacy.display"]').count()).toBe(0)
    const stored = async () => {
      const rows = await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'reports'")
      return rows.length ? JSON.parse(rows[0].value).privacy : null
    }
    await expect.poll(async () => (await stored())?.enabled).toBe(false)
    expect((await stored())?.livingWithinYears).toBe(0)
    const windowSees = await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('reports').settings.privacy.enabled)
    expect(windowSees).toBe(false)

    expect(await outputButton(page, 'book').isEnabled()).toBe(true)
    await leaveNobodyCurrent(page)
    await expect.poll(() => outputButton(page, 'book').isEnabled()).toBe(false)
    expect(await outputButton(page, 'website').isEnabled()).toBe(true)
    await page.close()
  })
})
