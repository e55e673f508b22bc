// The roads to the program's actions as a person takes them: the command palette, the
// keyboard shortcuts with an own binding that clashes, and the toolbar and status row.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { person, queryTree, seedTree } from './support/treeData'

const session = useSession()

const settingsWindow = (page: Page) => page.locator('[data-tour=settings-window]')
const palette = (page: Page) => page.getByTestId('command-palette')
const paletteRows = (page: Page) => palette(page).locator('[role=option]').allTextContents()
const paletteRowIds = (page: Page) => palette(page).locator('[role=option]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-row')))
/** The person the foot of the frame marks as current. */
const currentPerson = (page: Page) => page.getByTestId('recent-row').locator('[aria-current=true]').textContent({ timeout: 1000 }).catch(() => null)
const toolbarButton = (page: Page, name: string) => page.getByRole('toolbar', { name: 'Werkbalk' }).getByRole('button', { name, exact: true })

async function searchInPalette(page: Page, text: string): Promise<void> {
  await page.locator('[data-tour=search]').click()
  await palette(page).waitFor()
  await page.keyboard.type(text)
}

async function openTree(page: Page, name: string): Promise<void> {
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.getByRole('toolbar', { name: 'Werkbalk' }).waitFor()
}

async function openSettingsPage(page: Page, title: string): Promise<void> {
  await page.keyboard.press('Control+,')
  await settingsWindow(page).waitFor()
  await settingsWindow(page).getByRole('button', { name: title }).click()
}

describe('the command palette', () => {
  it('opens from the search field, finds commands by their name and runs the chosen one', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Palet')

    // Under the Aldfaer keys Ctrl+K opens nothing; the field shows the key of the other profile.
    await page.keyboard.press('Control+k')
    expect(await palette(page).count()).toBe(0)
    const field = page.locator('[data-tour=search]')
    expect(await field.locator('kbd').textContent()).toBe('Ctrl+K')
    await field.click()
    await palette(page).waitFor()
    expect((await paletteRows(page)).map((row) => row.replace(/Ctrl.*$/, ''))).toEqual([
      'Nieuwe stamboom',
      'Stamboom openen…',
      'Stamboomzoeker…',
      'Stamboom sluiten',
      'Veiligheidskopie maken',
      'Momentopname maken…',
    ])

    await page.keyboard.type('zoom')
    await expect.poll(() => paletteRows(page)).toEqual(['InzoomenCtrl+=', 'UitzoomenCtrl+-', 'Zoom herstellenCtrl+0'])
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('ArrowDown')
    expect(await palette(page).locator('[aria-selected=true]').textContent()).toContain('Zoom herstellen')
    await page.keyboard.press('ArrowUp')
    await page.keyboard.press('Enter')
    await expect.poll(() => palette(page).count()).toBe(0)
    await expect.poll(() => page.getByTestId('status-row').locator('[data-status=zoom]').textContent()).toBe('90%')
    await context.close()
  })
})

describe('the command palette finding persons', () => {
  it('lists the persons whose names hold the typed words, makes the chosen one current, and adds one nobody matches', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Zoek')
    await seedTree(page, [...person('p-anna', 'Anna', 'Jansen'), ...person('p-piet', 'Piet', 'Jansen'), ...person('p-klaas', 'Klaas', 'Smit')])

    await searchInPalette(page, 'jansen')
    await expect.poll(() => paletteRowIds(page)).toEqual(['p-anna', 'p-piet'])
    expect(await palette(page).getByTestId('palette-new-person').count()).toBe(0)
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('Enter')
    await expect.poll(() => palette(page).count()).toBe(0)
    await expect.poll(() => currentPerson(page)).toBe('Piet Jansen')

    await searchInPalette(page, 'Jan de Vries')
    const offer = palette(page).getByTestId('palette-new-person')
    await expect.poll(() => offer.textContent()).toBe('Nieuwe persoon toevoegen: Jan de Vries')
    await page.keyboard.press('Enter')
    await expect.poll(() => currentPerson(page)).toBe('Jan de Vries')
    expect(await queryTree(page, "SELECT given, prefix, surname FROM names WHERE surname = 'Vries'")).toEqual([{ given: 'Jan', prefix: 'de', surname: 'Vries' }])
    await context.close()
  })
})

describe('going from person to person', () => {
  it('goes back, forward and home by the toolbar and the keys, and makes the shown person the reference person', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Stap')
    await seedTree(page, [...person('p-anna', 'Anna', 'Jansen'), ...person('p-piet', 'Piet', 'Jansen')])
    expect(await toolbarButton(page, 'Vorige persoon').isDisabled()).toBe(true)
    for (const name of ['Anna', 'Piet']) {
      await searchInPalette(page, name)
      await expect.poll(() => paletteRowIds(page)).toHaveLength(1)
      await page.keyboard.press('Enter')
      await expect.poll(() => currentPerson(page)).toBe(`${name} Jansen`)
    }

    await toolbarButton(page, 'Vorige persoon').click()
    await expect.poll(() => currentPerson(page)).toBe('Anna Jansen')
    expect(await toolbarButton(page, 'Vorige persoon').isDisabled()).toBe(true)
    await page.keyboard.press('Alt+ArrowRight')
    await expect.poll(() => currentPerson(page)).toBe('Piet Jansen')
    await page.keyboard.press('Alt+ArrowLeft')
    await expect.poll(() => currentPerson(page)).toBe('Anna Jansen')

    // No reference person yet: Home offers the person shown.
    await toolbarButton(page, 'Naar de hoofdpersoon (referentiepersoon)').click()
    await page.getByText('Home: nog geen referentiepersoon').waitFor()
    await page.getByRole('button', { name: 'Instellen', exact: true }).click()
    await expect.poll(() => queryTree(page, "SELECT value FROM meta WHERE key = 'reference_person_id'")).toEqual([{ value: 'p-anna' }])
    await page.getByTestId('recent-row').getByRole('button', { name: 'Piet Jansen' }).click()
    await expect.poll(() => currentPerson(page)).toBe('Piet Jansen')
    await page.keyboard.press('Home')
    await expect.poll(() => currentPerson(page)).toBe('Anna Jansen')

    // A new person from the Person menu is current at once, still without a name.
    await page.getByRole('button', { name: 'Persoon', exact: true }).click()
    await page.getByRole('menuitem', { name: /^Nieuwe persoon/ }).click()
    await expect.poll(() => currentPerson(page)).toBe('(naamloos)')
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: 3 }])
    await context.close()
  })
})

describe('an own key binding that clashes with another', () => {
  it('is warned about in the settings and the shortcut list until it is taken back', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Toets')
    await openSettingsPage(page, 'Sneltoetsen')
    const section = page.getByTestId('shortcuts-section')
    const row = section.locator('[data-action="file.save"]')
    await row.getByRole('button', { name: 'Ctrl+S' }).click()
    await row.getByRole('button', { name: 'Druk op een toets…' }).waitFor()
    await page.keyboard.press('Control+o')
    await row.getByRole('button', { name: 'Ctrl+O' }).waitFor()
    expect(await section.getByRole('alert').textContent()).toBe('1 dubbele sneltoets')
    expect(await section.locator('[data-conflict]').count()).toBe(2)

    await page.getByRole('button', { name: 'Help', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Sneltoetsen' }).click()
    const list = page.getByTestId('shortcuts-dialog')
    expect(await list.getByRole('alert').textContent()).toBe('Let op: dubbele toetsen: Ctrl+O')
    await page.keyboard.press('Escape')
    await expect.poll(() => list.count()).toBe(0)

    await row.getByRole('button', { name: 'Standaard herstellen' }).click()
    await row.getByRole('button', { name: 'Ctrl+S' }).waitFor()
    expect(await section.getByRole('alert').count()).toBe(0)
    await page.getByRole('button', { name: 'Help', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Sneltoetsen' }).click()
    await list.waitFor()
    expect(await list.getByRole('alert').count()).toBe(0)
    await context.close()
  })
})

describe('the toolbar and the status row', () => {
  it('show the tree and its save state, and the hidden parts stay hidden after a restart', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const status = page.getByTestId('status-row')
    expect(await status.locator('[data-status=last]').textContent()).toBe('Klaar')
    await openTree(page, 'Familie Balk')
    await expect.poll(() => status.locator('[data-status=last]').textContent()).toBe('Familie Balk geopend')
    await expect.poll(() => status.locator('[data-status=save]').textContent()).toContain('Opgeslagen')
    await expect.poll(() => status.locator('[data-status=branch]').textContent()).toBe('main')

    const toolbar = page.getByRole('toolbar', { name: 'Werkbalk' })
    await toolbar.locator('[data-toolbar-item=save]').click()
    await page.getByText('Alles is opgeslagen in het stamboombestand.').waitFor()

    await openSettingsPage(page, 'Werkbalk')
    await page.locator('[data-toolbar-item-setting=theme] input').uncheck()
    await expect.poll(() => toolbar.locator('[data-toolbar-item=theme]').count()).toBe(0)

    await page.reload()
    await page.getByRole('button', { name: /Familie Balk\.verdalin/ }).click()
    await toolbar.waitFor()
    expect(await toolbar.locator('[data-toolbar-item]').evaluateAll((items) => items.map((item) => item.getAttribute('data-toolbar-item')))).toEqual([
      'reports',
      'branch',
      'save',
    ])
    await context.close()
  })
})
