// The docking workspace as a person uses it: panels opened, moved into a window of
// their own and closed, the arrangement kept over a reload and per workspace, a stored
// arrangement that cannot be read, the user's own layouts and the theme files.
import { readFile, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { useSession } from './support/session'

const session = useSession()

const dock = (page: Page) => page.locator('.dockview-theme-verdalin')
const tabTitles = (page: Page) => dock(page).locator('.dv-tab .dock-tab-title').allTextContents()
const settingsWindow = (page: Page) => page.locator('[data-tour=settings-window]')
/** The panels the data-entry workspace always shows: the list's group, the card's, then the family's. */
const standard = ['Personen', 'Persoonskaart', 'Gezin', 'Tijdlijn', 'Meldingen']
/** The same with the settings, which join the card's group. */
const withSettings = ['Personen', 'Persoonskaart', 'Instellingen', 'Gezin', 'Tijdlijn', 'Meldingen']

async function openSettings(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
  await settingsWindow(page).waitFor()
}

async function openTree(page: Page, name: string): Promise<void> {
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await dock(page).waitFor()
}

/** A reload shows the start screen; the tree opens again from the recent list. */
async function reloadAndReopen(page: Page, name: string): Promise<void> {
  await page.reload()
  await page.getByRole('button', { name: new RegExp(`${name}\\.verdalin`) }).click()
  await dock(page).waitFor()
}

/** The stored preferences, as the page keeps them. */
async function storedPrefs(page: Page): Promise<Record<string, any>> {
  return page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.prefs.v1') ?? '{}'))
}

/** Asks for a workspace the way the toolbar does, through the interface store. */
async function showWorkspace(page: Page, name: string): Promise<void> {
  await page.evaluate((workspace) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    app.config.globalProperties.$pinia._s.get('ui').showWorkspace(workspace)
  }, name)
}

describe('the docking workspace', () => {
  it('gives the person list its width in the data-entry workspace and in each standard layout', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.setViewportSize({ width: 1440, height: 900 })
    await openTree(page, 'Familie Breed')
    // The dock settles a little narrower than the window it was built in, and gives each group its share of the difference.
    const about = (width: number) => (shown: number) => shown >= width * 0.97 && shown <= width
    const listWidth = () => page.getByTestId('person-list').evaluate((list) => Math.round(list.closest('.dv-view')!.getBoundingClientRect().width))
    await expect.poll(async () => about(500)(await listWidth())).toBe(true)
    const familyWidth = await page.locator('.dv-view', { has: page.locator('.dv-tab', { hasText: 'Gezin' }) }).last().evaluate((view) => Math.round(view.getBoundingClientRect().width))
    expect(about(316)(familyWidth), `${familyWidth}`).toBe(true)
    for (const [keys, width] of [
      ['Control+Alt+2', 500],
      ['Control+Alt+3', 240],
      ['Control+Alt+1', 500],
    ] as const) {
      await dock(page).locator('.dv-tab', { hasText: 'Persoonskaart' }).click()
      await page.keyboard.press(keys)
      await expect.poll(async () => about(width)(await listWidth()), { message: keys }).toBe(true)
    }
    await context.close()
  })

  it('keeps the arrangement over a reload, moves a group into a window of its own and back', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Dekker')
    await expect.poll(() => tabTitles(page)).toEqual(standard)

    await openSettings(page)
    await expect.poll(() => tabTitles(page)).toEqual(withSettings)
    await expect.poll(async () => (await storedPrefs(page)).lastLayout?.panels?.settings?.id).toBe('settings')

    await reloadAndReopen(page, 'Familie Dekker')
    await settingsWindow(page).waitFor()
    await expect.poll(() => tabTitles(page)).toEqual(withSettings)

    // Into a window of its own: the main dock no longer shows it; the window follows the theme.
    const [popout] = await Promise.all([page.waitForEvent('popup'), dock(page).locator('.dv-groupview', { has: settingsWindow(page) }).getByRole('button', { name: 'Eigen venster' }).click()])
    await popout.locator('[data-tour=settings-window]').waitFor()
    expect(await settingsWindow(page).count()).toBe(0)
    const theme = () => popout.evaluate(() => document.documentElement.dataset.theme)
    expect(await theme()).toBe('light')
    await popout.getByRole('button', { name: 'Donker', exact: true }).click()
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark')
    await expect.poll(theme).toBe('dark')

    // Back by its own button; the marker title went to the window before it closed.
    await Promise.all([popout.waitForEvent('close'), popout.getByRole('button', { name: 'Terug naar hoofdvenster' }).click()])
    await settingsWindow(page).waitFor()

    // Closed, and after a reload still closed.
    await dock(page).locator('.dv-tab', { hasText: 'Instellingen' }).getByRole('button', { name: 'Sluiten' }).click()
    await expect.poll(() => tabTitles(page)).toEqual(standard)
    await expect.poll(async () => (await storedPrefs(page)).lastLayout?.panels?.settings).toBeUndefined()
    await reloadAndReopen(page, 'Familie Dekker')
    await expect.poll(() => tabTitles(page)).toEqual(standard)
    await context.close()
  })

  it('builds the standard arrangement when the stored one cannot be read', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Visser')
    for (const broken of ['"no layout"', '{"grid":{"root":{"type":"leaf"}}}', '{"grid":{"root":{"type":"branch","data":[]}},"panels":{}}']) {
      // Written while no tree is open, so no dock saves over it when the page unloads.
      await page.getByRole('button', { name: 'Bestand', exact: true }).click()
      await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
      await dock(page).waitFor({ state: 'detached' })
      await page.evaluate((lastLayout) => {
        const prefs = JSON.parse(localStorage.getItem('verdalin.prefs.v1') ?? '{}')
        localStorage.setItem('verdalin.prefs.v1', JSON.stringify({ ...prefs, lastLayout: JSON.parse(lastLayout) }))
      }, broken)
      await reloadAndReopen(page, 'Familie Visser')
      await expect.poll(() => tabTitles(page)).toEqual(standard)
      // The page works on: the settings open as ever.
      await openSettings(page)
      await expect.poll(() => tabTitles(page)).toEqual(withSettings)
    }
    await context.close()
  })

  it('keeps each workspace’s own arrangement when switching away and back', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Mulder')
    await openSettings(page)
    await page.getByRole('button', { name: 'Indeling', exact: true }).click()

    await showWorkspace(page, 'boom')
    await expect.poll(() => tabTitles(page)).toEqual(['Stamboom', 'Weergave'])
    expect((await storedPrefs(page)).workspace).toBe('boom')

    await showWorkspace(page, 'invoeren')
    await settingsWindow(page).waitFor()
    await expect.poll(() => tabTitles(page)).toEqual(withSettings)
    expect(Object.keys((await storedPrefs(page)).workspaceLayouts).sort()).toEqual(['boom', 'invoeren'])
    await context.close()
  })

  it('saves, loads and deletes the user’s own layouts', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Smit')
    await openSettings(page)
    await page.getByRole('button', { name: 'Indeling', exact: true }).click()
    await page.getByText('Nog geen eigen indelingen.').waitFor()

    const name = page.getByLabel('Naam van de indeling')
    await name.fill('  Werkplek  ')
    await name.press('Enter')
    await page.getByText('Indeling "Werkplek" opgeslagen').waitFor()
    expect(await name.inputValue()).toBe('')
    await name.fill('Werkplek')
    await page.getByRole('button', { name: 'Huidige indeling opslaan' }).click()
    const saved = page.getByRole('list', { name: 'Mijn indelingen' }).getByRole('listitem')
    await expect.poll(() => saved.count()).toBe(2)
    const ids = (await storedPrefs(page)).layouts.map((layout: { id: string }) => layout.id)
    expect(new Set(ids).size).toBe(2)

    // The loaded layout holds the settings panel, made anew at the page last asked for: none, so the first.
    await saved.first().getByRole('button', { name: 'Laden' }).click()
    await settingsWindow(page).getByRole('heading', { name: 'Modus' }).waitFor()
    await expect.poll(() => tabTitles(page)).toEqual(withSettings)
    await page.getByRole('button', { name: 'Indeling', exact: true }).click()

    await saved.first().getByRole('button', { name: 'Verwijderen' }).click()
    await saved.first().getByRole('button', { name: 'Verwijderen' }).click()
    await page.getByText('Nog geen eigen indelingen.').waitFor()
    await expect.poll(() => tabTitles(page)).toEqual(withSettings)
    await context.close()
  })
})

describe('theme files', () => {
  it('exports the colours and imports them again; a file that is no theme changes nothing', async () => {
    const folder = join(session.backend.home, 'Documents')
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Bos')
    await openSettings(page)
    const accent = page.getByLabel('Accent', { exact: true })
    await accent.fill('#aa3300')
    const accentInPage = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--acc').trim())
    await expect.poll(accentInPage).toBe('#aa3300')

    const themeFile = join(folder, 'mijn-thema.json')
    await queueDialogAnswers(session.backend, [themeFile])
    await page.getByRole('button', { name: 'Thema exporteren' }).click()
    await page.getByText('Thema opgeslagen als mijn-thema.json').waitFor()
    expect(JSON.parse(await readFile(themeFile, 'utf8')).light).toEqual({ acc: '#aa3300' })

    await page.getByRole('button', { name: 'Terugzetten naar standaard' }).first().click()
    await expect.poll(accentInPage).toBe('#1f6b50')

    await queueDialogAnswers(session.backend, [themeFile])
    await page.getByRole('button', { name: 'Thema importeren' }).click()
    await page.getByText('Thema "Verdalin" geladen').waitFor()
    await expect.poll(accentInPage).toBe('#aa3300')

    for (const [file, content, message] of [
      ['notities.txt', 'geen thema', 'Er ging iets mis: '],
      ['lijst.json', '{"persons": []}', 'Er ging iets mis: not a theme file'],
    ]) {
      const path = join(folder, file!)
      await writeFile(path, content!)
      await queueDialogAnswers(session.backend, [path])
      await page.getByRole('button', { name: 'Thema importeren' }).click()
      await page.getByText(message!).first().waitFor()
      expect(await accentInPage()).toBe('#aa3300')
    }
    await context.close()
  })
})
