// Looking at an earlier state as a person does: a snapshot named in the snapshot
// dialog, opened from the snapshots panel, shown read-only under a banner, left with Escape.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { renameTree, treeName } from './support/treeName'

const session = useSession()

describe('the past-state view', () => {
  it('opens from the snapshots panel with its banner, refuses edits with the read-only text and ends with Escape', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Jansen')
    await page.locator('.dockview-theme-verdalin').waitFor()

    await page.getByRole('button', { name: 'Bestand' }).click()
    await page.getByRole('menuitem', { name: 'Momentopname maken…' }).click()
    const dialog = page.getByRole('dialog', { name: 'Momentopname maken' })
    await dialog.getByLabel('Naam').fill('Voor het hernoemen')
    await dialog.getByLabel('Notitie (optioneel)').fill('Nog met de oude naam')
    await dialog.getByLabel('Naam').press('Enter')
    await page.getByText('Momentopname "Voor het hernoemen" gemaakt').waitFor()
    await renameTree(page, 'Familie Visser')

    await page.getByRole('button', { name: 'Venster', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Momentopnamen', exact: true }).click()
    const item = page.locator('[data-snapshot]', { hasText: 'Voor het hernoemen' })
    await item.getByText('handmatig ·').waitFor()
    await item.getByText('Nog met de oude naam').waitFor()
    await item.hover()
    await screenshot(page, 'snapshots-panel.png')
    await item.getByRole('button', { name: 'Bekijk stand' }).click()

    const banner = page.getByRole('status').filter({ hasText: 'Je bekijkt de stand na' })
    await banner.getByText('Je bekijkt de stand na "Voor het hernoemen" — alleen lezen.').waitFor()
    await banner.getByText('Alleen-lezen · alle bewerkingen zijn uitgeschakeld').waitFor()
    expect(await treeName(page)).toBe('Familie Jansen')
    await screenshot(page, 'past-state-banner.png')

    await page.locator('body').click({ position: { x: 5, y: 400 } })
    await page.keyboard.press('Control+z')
    await page.getByText('Je bekijkt een eerdere stand: bewerken kan pas na "Terug naar nu".').first().waitFor()
    await page.getByRole('button', { name: 'Bestand' }).click()
    expect(await page.getByRole('menuitem', { name: 'Momentopname maken…' }).isDisabled()).toBe(true)
    await page.keyboard.press('Escape')
    await page.getByRole('menu').waitFor({ state: 'detached' })
    await banner.waitFor()

    await page.keyboard.press('Escape')
    await banner.waitFor({ state: 'detached' })
    expect(await treeName(page)).toBe('Familie Visser')
    await context.close()
  })
})
