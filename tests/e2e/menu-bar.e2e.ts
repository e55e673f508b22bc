// The menu bar as a person uses it: what each menu offers with and without a tree,
// the undo and redo entries that name the change, keys that stay a field's own, and a
// field clicked into as the chosen menu goes that keeps the focus.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { person, seedTree } from './support/treeData'

const session = useSession()

/** The open menu's entries: their text without the shortcut, and whether they can be chosen. */
async function openMenu(page: Page, title: string): Promise<{ text: string; enabled: boolean; shortcut: string | null }[]> {
  await page.getByRole('button', { name: title, exact: true }).click()
  const menu = page.getByRole('menu')
  await menu.waitFor()
  return menu.locator('[role=menuitem]').evaluateAll((items) =>
    items.map((item) => {
      const shortcut = item.querySelector('[data-slot=dropdown-menu-shortcut]')?.textContent ?? null
      const text = item.textContent ?? ''
      return {
        text: (shortcut === null ? text : text.slice(0, text.lastIndexOf(shortcut))).trim(),
        enabled: !item.hasAttribute('data-disabled'),
        shortcut: shortcut?.trim() ?? null,
      }
    }),
  )
}

async function closeMenu(page: Page): Promise<void> {
  await page.keyboard.press('Escape')
  await expect.poll(() => page.getByRole('menu').count()).toBe(0)
}

/** Presses the key once the open menu has the focus. */
async function pressInMenu(page: Page, key: string): Promise<void> {
  await expect.poll(() => page.evaluate(() => document.activeElement?.closest('[role=menu][data-state=open]') !== null)).toBe(true)
  await page.keyboard.press(key)
}

const menuBar = (page: Page) => page.getByRole('navigation', { name: 'Hoofdmenu' })

describe('the menu bar', () => {
  it('offers only what needs no tree while none is open, and steps between menus by arrow', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const file = await openMenu(page, 'Bestand')
    expect(file.filter((entry) => entry.enabled).map((entry) => entry.text)).toEqual([
      'Nieuwe stamboom',
      'Stamboom openen…',
      'Stamboomzoeker…',
      'Importeren (GEDCOM, Gramps, GEDCOM X)…',
      'Afsluiten',
    ])
    expect(file.find((entry) => entry.text === 'Recent')?.enabled).toBe(false)
    for (const [key, entry] of [
      ['ArrowRight', 'Niets om ongedaan te maken'],
      ['ArrowLeft', 'Stamboom openen…'],
      ['ArrowLeft', 'Documentatie'],
    ]) {
      await pressInMenu(page, key)
      await page.getByRole('menuitem', { name: entry }).waitFor()
    }
    await closeMenu(page)
    expect(await menuBar(page).textContent()).not.toContain('.verdalin')
    await context.close()
  })

  it('names the change that undo and redo would take back or put back, and runs them', async () => {
    const folder = join(session.backend.home, 'Documents')
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, folder, 'Familie Bakker')
    await menuBar(page).getByText('Familie Bakker.verdalin · 0 personen').waitFor()

    expect((await openMenu(page, 'Bewerken'))[0]).toEqual({ text: 'Niets om ongedaan te maken', enabled: false, shortcut: 'Ctrl+Z' })
    await closeMenu(page)

    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom hernoemen…' }).click()
    const rename = page.getByRole('dialog', { name: 'Stamboom hernoemen…' })
    await rename.getByLabel('Naam').fill('Familie de Boer')
    await rename.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByRole('heading', { level: 1, name: 'Familie de Boer' }).waitFor()

    // In a text field Ctrl+Z undoes the typing, not the rename.
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom hernoemen…' }).click()
    await rename.getByLabel('Naam').press('End')
    await rename.getByLabel('Naam').pressSequentially('x')
    await rename.getByLabel('Naam').press('Control+z')
    expect(await rename.getByLabel('Naam').inputValue()).toBe('Familie de Boer')
    await page.keyboard.press('Escape')
    await rename.waitFor({ state: 'detached' })
    expect(await page.getByRole('heading', { level: 1 }).textContent()).toBe('Familie de Boer')

    const renamed = 'Stamboom hernoemd: Familie Bakker → Familie de Boer'
    expect((await openMenu(page, 'Bewerken'))[0]).toEqual({ text: `Ongedaan maken: ${renamed}`, enabled: true, shortcut: 'Ctrl+Z' })
    await page.getByRole('menuitem', { name: `Ongedaan maken: ${renamed}` }).click()
    await page.getByRole('heading', { level: 1, name: 'Familie Bakker' }).waitFor()

    expect((await openMenu(page, 'Bewerken'))[1]).toEqual({ text: `Opnieuw: ${renamed}`, enabled: true, shortcut: 'Ctrl+Y' })
    await closeMenu(page)
    await page.keyboard.press('Control+y')
    await page.getByRole('heading', { level: 1, name: 'Familie de Boer' }).waitFor()
    await context.close()
  })

  it('leaves the focus in a field the user clicked into and typed in as the chosen menu went', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, person('gerrit', 'Gerrit', 'Hoekstra'))
    // The user's click and typing land the moment the menu has gone, before its own
    // return of the focus; a task queued then runs after that return.
    await page.evaluate(() => {
      const w = window as unknown as { focusKept?: boolean }
      const menuGone = (records: MutationRecord[]) =>
        records.some((record) => [...record.removedNodes].some((node) => node instanceof Element && (node.matches('[role=menu]') || node.querySelector('[role=menu]') !== null)))
      new MutationObserver((records, observer) => {
        const field = document.querySelector<HTMLInputElement>('[data-testid=kinship-panel] input[aria-label="Tweede persoon zoeken…"]')
        if (!field || !menuGone(records)) return
        observer.disconnect()
        field.focus()
        field.value = 'Gerrit'
        field.dispatchEvent(new Event('input', { bubbles: true }))
        setTimeout(() => (w.focusKept = document.activeElement === field))
      }).observe(document.body, { childList: true, subtree: true })
    })
    await page.getByRole('button', { name: 'Extra', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Verwantschap', exact: true }).click()
    await expect.poll(() => page.evaluate(() => (window as unknown as { focusKept?: boolean }).focusKept)).toBe(true)
    await page.getByRole('option', { name: /Gerrit Hoekstra/ }).click()
    await expect.poll(() => page.getByTestId('kinship-to').getByTestId('kinship-chosen').textContent()).toBe('Gerrit Hoekstra')
    await context.close()
  })
})
