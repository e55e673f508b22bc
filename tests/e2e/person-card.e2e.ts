// The person card as it stands: the names editor and the vital cards of the current
// person, each change one command with its change-log label.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const namelessPerson = (id: string): Statement => ['INSERT INTO persons (id, created_at, updated_at) VALUES (?, ?, ?)', [id, stamp, stamp]]

async function openTree(name: string): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('[data-tour=person-card]').waitFor()
  return { page, close: () => context.close() }
}

/** Makes a person current the way a click on a list row does. */
async function select(page: Page, personId: string): Promise<void> {
  await page.evaluate((id) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    app.config.globalProperties.$pinia._s.get('selection').select(id)
  }, personId)
}

/** The change-log labels of the commands, oldest first. */
async function changeLabels(page: Page): Promise<string[]> {
  const rows = await queryTree<{ label: string }>(page, 'SELECT command_label AS label FROM changes GROUP BY command_id ORDER BY MIN(seq)')
  return rows.map((row) => row.label)
}

const card = (page: Page) => page.locator('[data-tour=person-card]')

describe('the names editor', () => {
  it('turns a new person\'s given name and surname into one primary name, in an add and an update', async () => {
    const { page, close } = await openTree('Familie Jansen')
    await expect.poll(() => card(page).textContent()).toContain('Kies een persoon in de lijst')
    await seedTree(page, [namelessPerson('p1')])
    await select(page, 'p1')

    const given = card(page).getByRole('textbox', { name: 'Voornamen' })
    await given.click()
    await page.keyboard.type('Jan')
    await page.keyboard.press('Tab')
    // The cursor goes on into the next field of the name the draft became.
    await expect.poll(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.field)).toBe('nickname')
    await card(page).getByRole('textbox', { name: 'Achternaam' }).click()
    await page.keyboard.type('Jansen')
    await page.keyboard.press('Tab')

    await expect.poll(() => queryTree(page, 'SELECT given, surname, is_primary FROM names WHERE person_id = ?', ['p1'])).toEqual([
      { given: 'Jan', surname: 'Jansen', is_primary: 1 },
    ])
    expect(await changeLabels(page)).toEqual(['Naam toegevoegd: Jan', 'Naam gewijzigd: Jan → Jan Jansen'])
    await expect.poll(() => card(page).getByRole('heading', { level: 2 }).textContent()).toBe('Jan Jansen')
    await close()
  })

  it('puts the stored text back on Escape, adds a second name, makes it primary and removes it', async () => {
    const { page, close } = await openTree('Familie Visser')
    await seedTree(page, [namelessPerson('p1'), ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', ['n1', 'p1', 'Anna', 'Visser']]])
    await select(page, 'p1')
    const given = card(page).getByRole('textbox', { name: 'Voornamen' })
    await given.fill('Annie')
    await given.press('Escape')
    expect(await given.inputValue()).toBe('Anna')

    await card(page).getByRole('button', { name: 'Naam toevoegen' }).click()
    await expect.poll(() => card(page).getByRole('button', { name: 'Maak hoofdnaam' }).count()).toBe(1)
    const second = card(page).locator('[data-block="1"]')
    await second.getByRole('textbox', { name: 'Voornamen' }).fill('Ans')
    await second.getByRole('textbox', { name: 'Voornamen' }).press('Enter')
    await expect.poll(() => queryTree(page, "SELECT type, is_primary FROM names WHERE given = 'Ans'")).toEqual([{ type: 'aka', is_primary: 0 }])
    await second.getByRole('button', { name: 'Maak hoofdnaam' }).click()
    // The primary name is listed first.
    await expect.poll(() => card(page).locator('[data-block="0"]').getByRole('textbox', { name: 'Voornamen' }).inputValue()).toBe('Ans')
    await card(page).locator('[data-block="0"]').getByRole('button', { name: 'Naam verwijderen' }).click()
    await expect.poll(() => queryTree(page, 'SELECT given, is_primary FROM names')).toEqual([{ given: 'Anna', is_primary: 1 }])
    await close()
  })
})
