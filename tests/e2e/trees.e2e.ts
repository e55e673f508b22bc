// Opening and creating trees from the start screen.
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { openMainPage, queueDialogAnswers } from './support/page'
import { useSession } from './support/session'

const session = useSession()

describe('the start screen', () => {
  it('shows why a folder that is no tree did not open, and stays usable', async () => {
    const folder = join(session.backend.home, 'Documents', 'not-a-tree.verdalin')
    mkdirSync(folder, { recursive: true })
    writeFileSync(join(folder, 'tree.sqlite'), '')
    const { context, page } = await openMainPage(session.browser, session.backend)
    await queueDialogAnswers(session.backend, [folder])
    await page.getByRole('button', { name: 'Openen…' }).click()
    await page.getByRole('alert').waitFor()
    expect(await page.getByRole('alert').textContent()).toBe('Dit is geen Verdalin-stamboom.')
    expect(page.url()).toMatch(/#\/$/)
    await page.getByRole('button', { name: 'Nieuwe stamboom' }).click()
    expect(await page.getByRole('dialog', { name: 'Nieuwe stamboom' }).isVisible()).toBe(true)
    await context.close()
  })

  it('asks for a name and a place before it creates anything', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.getByRole('button', { name: 'Nieuwe stamboom' }).click()
    const dialog = page.getByRole('dialog', { name: 'Nieuwe stamboom' })
    await dialog.getByLabel('Naam').fill('   ')
    await dialog.getByRole('button', { name: 'Aanmaken' }).click()
    expect(await dialog.getByText('Geef de stamboom een naam.').isVisible()).toBe(true)
    expect(await dialog.getByText('Kies een map waar de stamboom komt te staan.').isVisible()).toBe(true)
    expect(await dialog.getByLabel('Naam').evaluate((input) => input === document.activeElement)).toBe(true)
    await context.close()
  })

  it('creates a new tree and opens it in the frame', async () => {
    const folder = join(session.backend.home, 'Documents')
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.getByRole('button', { name: 'Nieuwe stamboom' }).click()
    const dialog = page.getByRole('dialog', { name: 'Nieuwe stamboom' })
    await dialog.getByLabel('Naam').fill('Familie Jansen')
    await queueDialogAnswers(session.backend, [folder])
    await dialog.getByRole('button', { name: 'Kies map…' }).click()
    await dialog.getByText(folder).waitFor()
    await dialog.getByRole('button', { name: 'Aanmaken' }).click()
    await page.waitForURL(/#\/tree$/)
    expect(await page.getByRole('heading', { level: 1 }).textContent()).toBe('Familie Jansen')
    await page.reload()
    await page.getByRole('button', { name: join(folder, 'Familie Jansen.verdalin') }).waitFor()
    await context.close()
  })
})
