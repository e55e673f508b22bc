// A family sharing one tree through their hub, each on their own computer: the owner
// adds the hub and signs in, links the tree and shares it; a relative redeems the
// invitation, opens the tree from the hub and adds someone; the owner's copy follows;
// a clash is reviewed, and the ended share removes the relative's copy.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { hubSchemaVersion } from '@/hub/transport/protocol'
import { startBackend, type RunningBackend } from '../support/backend'
import { startStandInHub, type StandInHub } from '../support/standInHub'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { selectPerson } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree } from './support/treeData'

const session = useSession()
let hub: StandInHub
let relative: RunningBackend
/** As the hub's log shows it. */
const setupCode = 'K7Q2M9WX'

beforeAll(async () => {
  hub = await startStandInHub({ schemaVersion: hubSchemaVersion, setupCode: setupCode })
  relative = await startBackend()
})

afterAll(async () => {
  await relative?.stop()
  await hub?.close()
})

const linkDialog = (page: Page) => page.getByTestId('link-dialog')
const syncStatus = (page: Page) => page.locator('[data-status=sync]')

async function runFromPalette(page: Page, action: string): Promise<void> {
  await page.locator('[data-tour=search]').click()
  await page.getByTestId('command-palette').waitFor()
  await page.keyboard.type(action)
  await page.getByTestId('command-palette').getByRole('option', { name: action }).first().click()
}

/** The hub dialog's first two steps: the address (confirmed in the native box), then the account. */
async function addHub(page: Page, backend: RunningBackend, kind: string, code: string, username: string): Promise<void> {
  const dialog = linkDialog(page)
  const address = dialog.getByLabel('Adres van de hub')
  await address.fill('https://hub.example.org')
  expect(await dialog.getByTestId('http-warning').count()).toBe(0)
  // The stand-in listens on plain http on this computer, as a hub at home may.
  await address.fill(`  ${hub.url.replace('http://', 'HTTP://')}`)
  await dialog.getByTestId('http-warning').waitFor()
  await dialog.getByLabel('Naam (voor jezelf)').fill('Familiehub')
  await queueDialogAnswers(backend, [true])
  await dialog.getByRole('button', { name: 'Volgende' }).click()
  await dialog.getByRole('tab', { name: kind }).click()
  const codeField = dialog.getByLabel(kind === 'Nieuwe hub' ? 'Installatiecode (uit het log van de hub)' : 'Uitnodigingscode')
  await dialog.getByLabel('Gebruikersnaam').fill(username)
  await dialog.getByLabel('Wachtwoord').fill(`pw-${username}`)
  await codeField.fill('WRONG-CODE')
  await dialog.getByRole('button', { name: 'Account aanmaken' }).click()
  await dialog.getByText('De code klopt niet of is al gebruikt.').waitFor()
  // The password is kept after a refusal, so only the code is typed again.
  await codeField.fill(code)
  await dialog.getByRole('button', { name: 'Account aanmaken' }).click()
  await page.getByText(`Aangemeld als ${username} bij ${hub.url}.`).first().waitFor()
  await dialog.waitFor({ state: 'detached' })
}

async function renamePiet(page: Page, given: string): Promise<void> {
  await selectPerson(page, 'p-piet')
  const field = page.locator('[data-tour=person-card]').getByRole('textbox', { name: 'Voornamen' })
  await page.locator('.dv-tab', { hasText: 'Persoonskaart' }).click()
  await expect.poll(() => field.inputValue()).not.toBe('')
  await field.click()
  await page.keyboard.press('Control+a')
  await page.keyboard.type(given)
  await page.keyboard.press('Tab')
  await expect.poll(() => queryTree(page, "SELECT given FROM names WHERE person_id = 'p-piet'")).toEqual([{ given }])
}

describe('a family sharing a tree through their hub', () => {
  it('links and shares the tree, lets a relative open and edit it, reviews a clash and removes the copy when the share ends', async () => {
    const owner = await openMainPage(session.browser, session.backend)
    const ownerPage = owner.page
    await createTreeFromStart(ownerPage, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await ownerPage.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(ownerPage, person('p-piet', 'Piet', 'Visser'))

    await runFromPalette(ownerPage, 'Koppelen aan hub…')
    const section = ownerPage.getByTestId('hub-section')
    await section.getByText('Voeg eerst hieronder een hub toe en meld je aan.', { exact: false }).waitFor()
    await section.getByRole('button', { name: 'Hub toevoegen' }).click()
    await screenshot(linkDialog(ownerPage), 'hub-link-dialog.png')
    await addHub(ownerPage, session.backend, 'Nieuwe hub', 'k7q2-m9wx', 'ann')
    await section.getByText('Aangemeld als ann', { exact: true }).waitFor()
    await section.getByText('Koppelen aan Familiehub.').waitFor()
    await section.getByRole('button', { name: 'Koppelen' }).click()
    await ownerPage.getByText('De stamboom is aan de hub gekoppeld.').first().waitFor()
    await expect.poll(() => syncStatus(ownerPage).getAttribute('data-phase')).toBe('synced')
    await section.getByText('Gekoppeld aan Familiehub · Gesynchroniseerd').waitFor()
    const [hubTree] = [...hub.trees.keys()]
    expect([...hub.trees.values()].map((tree) => tree.name)).toEqual(['Familie Visser'])

    const code = hub.invite('user', 'ann')
    const admin = section.getByTestId('hub-admin')
    await admin.getByRole('button', { name: 'Vernieuwen' }).click()
    await admin.locator('[data-invite]').getByText('Gebruiker, gemaakt door ann', { exact: false }).waitFor()
    await admin.locator('[data-device]').getByText('Verdalin (dit apparaat)', { exact: false }).waitFor()
    expect(await admin.locator('[data-device]').getByRole('button', { name: 'Afmelden' }).count()).toBe(0)
    await admin.locator('[data-audit]').first().waitFor()
    await section.getByRole('button', { name: 'Delen…' }).click()
    const shareWindow = ownerPage.getByTestId('share-window')
    await shareWindow.getByText('Deze stamboom is nog met niemand gedeeld.').waitFor()
    await shareWindow.getByRole('button', { name: 'Nieuwe deling' }).click()
    await shareWindow.getByRole('button', { name: 'Opslaan' }).click()
    await shareWindow.getByText('Vul de ontvanger en het deel in.').waitFor()
    await shareWindow.getByLabel('Ontvanger (account op de hub)').fill(' bram ')
    await shareWindow.getByLabel('Recht').selectOption('edit')
    await shareWindow.getByLabel('Toegang tot en met').fill('2027-06-30')
    await shareWindow.getByRole('button', { name: 'Opslaan' }).click()
    // Nobody has redeemed the invitation yet.
    await shareWindow.getByText('Dit account bestaat niet op deze hub.').waitFor()
    await ownerPage.keyboard.press('Escape')

    const other = await openMainPage(session.browser, relative)
    const page = other.page
    await page.getByRole('button', { name: 'Verdalin Hub…' }).click()
    const hubsWindow = page.getByTestId('hubs-window')
    await hubsWindow.getByText('Nog geen hub toegevoegd.').waitFor()
    await hubsWindow.getByRole('button', { name: 'Hub toevoegen' }).click()
    // Read aloud over the phone: lower case, in groups.
    const spoken = code.toLowerCase().replace(/(.{4})(?!$)/g, '$1- ')
    await addHub(page, relative, 'Uitnodiging', spoken, 'bram')
    await hubsWindow.getByText('Aangemeld als bram', { exact: true }).waitFor()

    await runFromPalette(ownerPage, 'Delen…')
    await shareWindow.getByRole('button', { name: 'Nieuwe deling' }).click()
    await shareWindow.getByLabel('Ontvanger (account op de hub)').fill(' bram ')
    await shareWindow.getByLabel('Recht').selectOption('edit')
    await shareWindow.getByLabel('Toegang tot en met').fill('2027-06-30')
    await shareWindow.getByRole('button', { name: 'Opslaan' }).click()
    const shareRow = shareWindow.locator('[data-share=bram]')
    await shareRow.getByText('Actief').waitFor()
    await shareRow.getByText('Hele stamboom · Bewerken · zonder levende personen').waitFor()
    await shareRow.getByText('Verloopt op', { exact: false }).waitFor()
    expect(hub.trees.get(hubTree!)!.shares).toMatchObject([
      { grantee: 'bram', right: 'edit', scope: { kind: 'tree' }, expiresAt: new Date(2027, 5, 30, 23, 59, 59).toISOString() },
    ])
    await screenshot(shareWindow, 'hub-share-window.png')
    await ownerPage.keyboard.press('Escape')
    await hubsWindow.getByRole('button', { name: 'Met mij gedeeld…' }).click()
    const shared = page.getByTestId('shared-with-me')
    const entry = shared.locator('[data-shared="Familie Visser"]')
    await entry.getByText('gedeeld door ann · Bewerken').waitFor()
    await entry.getByText('Actief').waitFor()
    await entry.getByText('Verloopt op', { exact: false }).waitFor()
    await shared.getByRole('button', { name: 'Gedeelde stamboom openen…' }).click()
    await linkDialog(page).getByRole('button', { name: /Familiehub/ }).click()
    const dialog = linkDialog(page)
    await dialog.getByText(`Aangemeld als bram bij ${hub.url}`).waitFor()
    await dialog.getByRole('radio', { name: /Familie Visser/ }).check()
    await queueDialogAnswers(relative, [join(relative.home, 'Documents')])
    await dialog.getByRole('button', { name: 'Map kiezen en openen' }).click()
    await page.locator('.dockview-theme-verdalin').waitFor()
    await expect.poll(() => queryTree(page, "SELECT given FROM names WHERE person_id = 'p-piet'")).toEqual([{ given: 'Piet' }])
    await expect.poll(() => syncStatus(page).getAttribute('data-phase')).toBe('synced')

    await page.locator('[data-tour=search]').click()
    await page.getByTestId('command-palette').waitFor()
    await page.keyboard.type('Jan Visser')
    await expect.poll(() => page.getByTestId('palette-new-person').textContent()).toBe('Nieuwe persoon toevoegen: Jan Visser')
    await page.keyboard.press('Enter')
    // The cycle comes by itself two seconds after the change; on a busy machine an earlier
    // cycle may still hold it, and a failed one waits longer before it tries again.
    await expect.poll(() => syncStatus(page).getAttribute('data-phase'), { timeout: 60_000 }).toBe('synced')
    await expect.poll(() => queryTree(page, "SELECT COUNT(*) AS n FROM changes WHERE sync_state = 'pending'")).toEqual([{ n: 0 }])

    await expect.poll(() => hub.trees.get(hubTree!)!.commands.length).toBe(1)
    await syncStatus(ownerPage).click()
    const syncDialog = ownerPage.getByTestId('sync-dialog')
    await syncDialog.getByRole('button', { name: 'Nu synchroniseren' }).click()
    await expect.poll(() => queryTree(ownerPage, "SELECT given FROM names WHERE surname = 'Visser' ORDER BY given")).toEqual([{ given: 'Jan' }, { given: 'Piet' }])
    await syncDialog.getByText('Alles is gesynchroniseerd.', { exact: false }).waitFor()
    await screenshot(syncDialog, 'hub-sync-dialog.png')
    await ownerPage.keyboard.press('Escape')

    // Both change the same name before either has seen the other's change.
    await renamePiet(page, 'Petrus')
    await expect.poll(() => hub.trees.get(hubTree!)!.commands.length).toBe(2)
    await renamePiet(ownerPage, 'Pieter')
    await expect.poll(() => syncStatus(ownerPage).getAttribute('data-phase'), { timeout: 20_000 }).toBe('review')
    expect(await syncStatus(ownerPage).textContent()).toContain('Te beoordelen (1)')
    await syncStatus(ownerPage).click()
    await syncDialog.getByRole('button', { name: 'Te beoordelen (1)' }).click()
    const review = ownerPage.locator('[data-panel=review]')
    const clash = review.locator('[data-field]').filter({ hasText: 'given' })
    await clash.getByText('Waarde van de hub houden: Petrus').waitFor()
    await screenshot(review, 'hub-review-panel.png')
    await clash.getByLabel(/Mijn waarde/).check()
    await review.getByRole('button', { name: 'Toepassen' }).first().click()
    await review.getByText('Er is niets te beoordelen.').waitFor()
    await expect.poll(() => queryTree(ownerPage, "SELECT given FROM names WHERE person_id = 'p-piet'")).toEqual([{ given: 'Pieter' }])

    // The owner ends the share and asks for the copy to be removed.
    await runFromPalette(ownerPage, 'Delen…')
    await shareRow.getByRole('button', { name: 'Intrekken' }).click()
    await shareWindow.getByText('Toegang van bram intrekken').waitFor()
    await shareWindow.getByLabel('Ook de gegevens bij de ontvanger verwijderen', { exact: false }).check()
    await shareWindow.getByRole('button', { name: 'Intrekken' }).click()
    await shareRow.getByText('Ingetrokken').waitFor()
    await syncStatus(page).click()
    await page.getByTestId('sync-dialog').getByRole('button', { name: 'Nu synchroniseren' }).click()
    await page.getByText('De gever heeft je toegang beëindigd', { exact: false }).first().waitFor()
    await page.getByTestId('start-hub').waitFor()
    await expect.poll(() => hub.trees.get(hubTree!)!.shares[0]!.wipes.every((wipe) => wipe.doneAt !== null)).toBe(true)
    await other.context.close()

    // The owner keeps the tree on this computer only.
    await ownerPage.keyboard.press('Escape')
    await syncStatus(ownerPage).click()
    await syncDialog.getByRole('button', { name: 'Ontkoppelen' }).click()
    await syncDialog.getByRole('alertdialog').getByRole('button', { name: 'Ontkoppelen' }).click()
    await syncDialog.waitFor({ state: 'detached' })
    await expect.poll(() => syncStatus(ownerPage).count()).toBe(0)
    expect(await queryTree(ownerPage, "SELECT key FROM meta WHERE key = 'hub_tree_id'")).toEqual([])
    await owner.context.close()
  }, 210_000)
})
