// The hub's own screens in the real desktop window on a virtual display: the sync status
// and the sync window asking to sign in again (sign-ins made in serve mode live in that
// back end's memory only, so the window's keyring holds none), the hub
// dialog that signs in again, the review panel with a clash and the share window of a
// signed-out tree. Where to click is measured in serve mode in the same states: there
// the computer signs out of the hub first.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { loggedCommand } from '../e2e/support/changeLog'
import { createHubTree, linkOpenTree, signInToStandInHub } from '../e2e/support/hubLink'
import { createTreeFromStart } from '../e2e/support/newTree'
import { callBackend } from '../e2e/support/page'
import { person, queryTree, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { clickThrough, openFromWindowMenu } from './support/windowMenu'
import { syncStatus, useStandInHub } from './support/windowHub'

const { home, openRecentTree, untilChangedFrom, keepOnFailure } = desktopSession()

const hub = useStandInHub()

/** A name this computer changed while the hub took another change of it: the hub's value is there now. */
async function seedClash(page: Page): Promise<void> {
  await seedTree(page, person('p-piet', 'Petrus', 'Visser'))
  const [name] = await queryTree<Record<string, unknown>>(page, "SELECT * FROM names WHERE person_id = 'p-piet'")
  const change = { table: 'names', rowId: String(name!.id), op: 'update' as const, before: { ...name, given: 'Piet' }, after: { ...name, given: 'Pieter' } }
  await seedTree(page, [
    ...loggedCommand('c-clash', 'name.update', 'Naam gewijzigd', '2026-01-01T10:00:00Z', [change]),
    ["UPDATE changes SET sync_state = 'conflict' WHERE command_id = 'c-clash'"],
  ])
}

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    const account = await signInToStandInHub(backend, hub())
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const hubTree = await createHubTree(backend, account, 'Familie Visser')
    await linkOpenTree(page, account, hubTree)
    await syncStatus(page, 'synced').waitFor()
    await seedClash(page)
    const recent = await reopenFromRecentList(page, 'Familie Visser')

    // As the window will be: this computer is signed out of the hub.
    await callBackend(backend, 'hub_logout', { hubId: account.hubId })
    const status = syncStatus(page, 'auth')
    const statusPoint = await centreOf(status)
    const syncDialog = page.getByTestId('sync-dialog')
    await status.click()
    const signInAgain = await centreOf(syncDialog.getByRole('button', { name: 'Opnieuw aanmelden' }))
    await syncDialog.getByRole('button', { name: 'Opnieuw aanmelden' }).click()
    const linkDialog = page.getByTestId('link-dialog')
    await linkDialog.getByLabel('Wachtwoord').waitFor()
    await page.keyboard.press('Escape')
    await linkDialog.waitFor({ state: 'detached' })

    const review = await openFromWindowMenu(page, 'Te beoordelen')
    await page.locator('[data-panel=review] [data-field]').first().waitFor()
    await page.keyboard.press('Control+,')
    const nav = page.locator('[data-tour=settings-window] nav button', { hasText: 'Hub' })
    const hubPage = await centreOf(nav)
    await nav.click()
    const share = page.getByRole('button', { name: 'Delen…', exact: true })
    const sharePoint = await centreOf(share)
    await share.click()
    await page.getByText('De hub gaf de lijst niet terug.', { exact: false }).first().waitFor()
    return { recent, statusPoint, signInAgain, review, hubPage, sharePoint }
  })
}

describe("the hub's screens in the desktop window", () => {
  it('asks to sign in again, shows the hub dialog, the clash to review and the share window', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    await clickThrough(main, [at.statusPoint])
    const syncWindow = await untilChangedFrom(main, opened, 'hub-sync-window')
    x11.pressKeys(main, 'Escape')
    const signedOut = await untilChangedFrom(main, syncWindow, 'hub-status-sign-in-again')

    await clickThrough(main, [at.statusPoint, at.signInAgain])
    const dialog = await untilChangedFrom(main, signedOut, 'hub-link-dialog')
    x11.pressKeys(main, 'Escape')
    const closed = await untilChangedFrom(main, dialog, 'hub-link-dialog-closed')

    await clickThrough(main, at.review)
    const review = await untilChangedFrom(main, closed, 'hub-review-panel')
    x11.pressKeys(main, 'ctrl+comma')
    await pause(1500)
    await clickThrough(main, [at.hubPage])
    const hubPage = await untilChangedFrom(main, review, 'hub-settings-page')
    await clickThrough(main, [at.sharePoint])
    await untilChangedFrom(main, hubPage, 'hub-share-window')
  })
})
