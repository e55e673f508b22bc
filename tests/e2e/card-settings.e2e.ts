// The person card's page of the settings window as a person uses it: hiding a tab, moving
// tabs with the buttons and by dragging, switching the header's age off, and the reset;
// the card follows, and the order is kept in the preferences.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openCard } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { fact, person } from './support/treeData'

const session = useSession()

const cardTabs = (page: Page) => page.locator('[data-tour=person-card] [role=tablist] [role=tab]').allTextContents()
const settingsRows = (page: Page) => page.locator('[data-card-tab-row]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-card-tab-row')))
const storedCard = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.prefs.v1') ?? '{}').card)
const row = (page: Page, id: string) => page.locator(`[data-card-tab-row=${id}]`)

async function openCardSettings(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
  await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Persoonskaart' }).click()
  await page.getByTestId('card-section').waitFor()
}

describe('the person card settings page', () => {
  it('hides, moves and drags tabs and switches the age off, and the card follows', async () => {
    const { page, close } = await openCard(
      session,
      'Familie Kaart',
      [
        ...person('p1', 'Jan', 'Jansen'),
        fact('b1', 'person', 'p1', 'BIRT'),
        fact('d1', 'person', 'p1', 'DEAT'),
        ['UPDATE facts SET date_kind = ?, date1 = ? WHERE id = ?', ['exact', '1850-03-12', 'b1']],
        ['UPDATE facts SET date_kind = ?, date1 = ? WHERE id = ?', ['exact', '1920-05-01', 'd1']],
      ],
      'p1',
      'Persoon',
    )
    const header = page.locator('[data-card-header] [data-key-data]')
    await expect.poll(() => header.textContent()).toContain('70 jaar')
    await openCardSettings(page)
    expect(await settingsRows(page)).toEqual(['person', 'marriage', 'sources', 'media', 'notes', 'religion', 'misc', 'history'])

    // The person tab cannot be hidden; the others can.
    const personBox = row(page, 'person').getByRole('checkbox', { name: 'Persoon' })
    expect([await personBox.isChecked(), await personBox.isDisabled()]).toEqual([true, true])
    await row(page, 'history').getByRole('checkbox', { name: 'Geschiedenis' }).uncheck()
    await expect.poll(async () => (await storedCard(page)).hidden).toEqual(['history'])

    // The ends cannot move further; a move writes the whole order.
    expect(await row(page, 'person').getByRole('button', { name: 'Omhoog' }).isDisabled()).toBe(true)
    expect(await row(page, 'history').getByRole('button', { name: 'Omlaag' }).isDisabled()).toBe(true)
    await row(page, 'sources').getByRole('button', { name: 'Omhoog' }).click()
    await expect.poll(() => settingsRows(page)).toEqual(['person', 'sources', 'marriage', 'media', 'notes', 'religion', 'misc', 'history'])
    expect((await storedCard(page)).tabs).toEqual(['person', 'sources', 'marriage', 'media', 'notes', 'religion', 'misc', 'history'])

    // The first row dropped on the third lands directly before it.
    await row(page, 'person').locator('[draggable=true]').dragTo(row(page, 'marriage'))
    await expect.poll(() => settingsRows(page)).toEqual(['sources', 'person', 'marriage', 'media', 'notes', 'religion', 'misc', 'history'])
    await page.getByRole('checkbox', { name: 'Leeftijd tonen' }).uncheck()
    await screenshot(page, 'card-settings.png')

    await page.locator('.dv-tab', { hasText: 'Persoonskaart' }).click()
    await expect.poll(() => cardTabs(page)).toEqual(['Bronnen', 'Persoon', 'Huwelijk', 'Media', 'Notities', 'Religie', 'Diversen'])
    expect(await header.textContent()).not.toContain('jaar')

    await openCardSettings(page)
    await page.getByTestId('card-section').getByRole('button', { name: 'Terugzetten naar standaard' }).click()
    await expect.poll(() => settingsRows(page)).toEqual(['person', 'marriage', 'sources', 'media', 'notes', 'religion', 'misc', 'history'])
    expect(await storedCard(page)).toMatchObject({ hidden: [], showAge: true })
    await page.locator('.dv-tab', { hasText: 'Persoonskaart' }).click()
    await expect.poll(() => cardTabs(page)).toEqual(['Persoon', 'Huwelijk', 'Bronnen', 'Media', 'Notities', 'Religie', 'Diversen', 'Geschiedenis'])
    await expect.poll(() => header.textContent()).toContain('70 jaar')
    await close()
  })
})
