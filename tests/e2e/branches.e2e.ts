// Branches as a person uses them: a hypothesis made in the branches panel, worked on,
// switched away from and back, merged into the main line with a choice in the merge
// dialog and taken back with one undo; another one thrown away.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { renameTree, treeName } from './support/treeName'

const session = useSession()

const card = (page: Page, name: string) => page.locator('[data-branch]', { has: page.getByText(name, { exact: true }) })

describe('the branches panel and the merge dialog', () => {
  it('shows its name field whole in the narrow column of the history workspace', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.setViewportSize({ width: 1440, height: 900 })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Smal')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await page.getByRole('radio', { name: 'Geschiedenis' }).click()
    const field = page.locator('[data-panel="branches"]').getByLabel('Naam van de hypothese')
    await field.waitFor()
    // The placeholder's width in the field's own font against the room inside its padding.
    const room = () =>
      field.evaluate((input: HTMLInputElement) => {
        const style = getComputedStyle(input)
        const context = document.createElement('canvas').getContext('2d')!
        context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`
        const inner = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)
        return inner - context.measureText(input.placeholder).width
      })
    await expect.poll(() => room()).toBeGreaterThanOrEqual(0)
    await context.close()
  })

  it('creates, switches, merges with a branch choice, undoes the merge and discards', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Jansen')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await page.getByRole('button', { name: 'Venster', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Branches', exact: true }).click()

    const panel = page.locator('[data-panel="branches"]')
    await panel.getByText('Een branch is een hypothese', { exact: false }).waitFor()
    await panel.getByRole('button', { name: 'Nieuwe branch' }).click()
    await panel.getByText('Geef de branch een naam.').waitFor()
    await panel.getByLabel('Naam van de hypothese').fill('Andere vader')
    await expect.poll(() => panel.getByText('Geef de branch een naam.').count()).toBe(0)
    await panel.getByLabel('Naam van de hypothese').press('Enter')
    await card(page, 'Andere vader').getByText('actief').waitFor()
    await panel.getByText('Ga eerst terug naar de hoofdlijn.').waitFor()
    expect(await panel.getByLabel('Naam van de hypothese').isDisabled()).toBe(true)

    await renameTree(page, 'Familie de Vries')
    await card(page, 'Hoofdlijn').getByRole('button', { name: 'Wisselen naar' }).click()
    await page.getByRole('heading', { level: 1, name: 'Familie Jansen' }).waitFor()
    await card(page, 'Andere vader').getByText('hypothese').waitFor()
    await expect.poll(() => page.getByTestId('status-row').locator('[data-status=last]').textContent()).toBe('Gewisseld van branch')
    await renameTree(page, 'Familie Jansma')

    await card(page, 'Andere vader').getByRole('button', { name: 'Samenvoegen' }).click()
    const dialog = page.getByRole('dialog', { name: 'Branch "Andere vader" samenvoegen' })
    await dialog.getByText('De wijzigingen van de branch komen als één stap op de hoofdlijn.', { exact: false }).waitFor()
    await dialog.getByText('meta value').waitFor()
    await dialog.getByText('Familie Jansma').waitFor()
    await dialog.getByText('Familie de Vries').waitFor()
    await screenshot(page, 'merge-dialog.png')
    await dialog.getByRole('radio', { name: /Branch nemen/ }).check()
    await dialog.getByRole('button', { name: 'Samenvoegen' }).click()
    await page.getByText(/^Samengevoegd: \d+ wijzigingen, \d+ overgeslagen$/).waitFor()
    await dialog.waitFor({ state: 'detached' })
    await page.getByRole('heading', { level: 1, name: 'Familie de Vries' }).waitFor()
    await card(page, 'Andere vader').getByText('samengevoegd').waitFor()
    await card(page, 'Hoofdlijn').getByText('actief').waitFor()

    await page.locator('body').click({ position: { x: 5, y: 400 } })
    await page.keyboard.press('Control+z')
    await page.getByRole('heading', { level: 1, name: 'Familie Jansma' }).waitFor()
    await card(page, 'Andere vader').getByText('hypothese').waitFor()

    await panel.getByLabel('Naam van de hypothese').fill('Weg ermee')
    await panel.getByRole('button', { name: 'Nieuwe branch' }).click()
    await card(page, 'Weg ermee').getByText('actief').waitFor()
    await screenshot(page, 'branches-panel.png')
    await card(page, 'Weg ermee').getByRole('button', { name: 'Weggooien' }).click()
    await card(page, 'Weg ermee').getByText('Alle wijzigingen van deze branch gaan weg uit beeld.').waitFor()
    await card(page, 'Weg ermee').getByRole('button', { name: 'Weggooien' }).click()
    await card(page, 'Weg ermee').getByText('weggegooid').waitFor()
    await card(page, 'Hoofdlijn').getByText('actief').waitFor()
    expect(await treeName(page)).toBe('Familie Jansma')
    await context.close()
  })
})
