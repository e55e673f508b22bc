// Signing in to a hub in the real desktop window on a virtual display, which keeps the
// sign-in in the session's keyring (tests/gtk_desktop_window.sh gives it one). Where to
// click is measured in serve mode, signed out as the window starts.
import { readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createHubTree, linkOpenTree, signInToStandInHub } from '../e2e/support/hubLink'
import { createTreeFromStart } from '../e2e/support/newTree'
import { callBackend } from '../e2e/support/page'
import * as x11 from '../support/x11'
import { boxOf, centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { clickThrough } from './support/windowMenu'
import { syncStatus, useStandInHub } from './support/windowHub'

const { home, openRecentTree, untilChangedFrom, clickIntoField, keepOnFailure } = desktopSession()

const hub = useStandInHub()

/** The account each registered hub is signed in as, from the program's own register. */
function signedInUsers(): unknown[] {
  const found = readdirSync(home, { recursive: true, encoding: 'utf8' }).filter((path) => path.endsWith('hubs.json'))
  return found.flatMap((path) => {
    const register = JSON.parse(readFileSync(join(home, path), 'utf8')) as Record<string, { user: { username: string } | null }>
    return Object.values(register).map((entry) => entry.user?.username ?? null)
  })
}

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    const account = await signInToStandInHub(backend, hub())
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hub')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const hubTree = await createHubTree(backend, account, 'Familie Hub')
    await linkOpenTree(page, account, hubTree)
    await syncStatus(page, 'synced').waitFor()
    const recent = await reopenFromRecentList(page, 'Familie Hub')

    await callBackend(backend, 'hub_logout', { hubId: account.hubId })
    const status = syncStatus(page, 'auth')
    const statusPoint = await centreOf(status)
    await status.click()
    const again = page.getByTestId('sync-dialog').getByRole('button', { name: 'Opnieuw aanmelden' })
    const signInAgain = await centreOf(again)
    await again.click()
    const dialog = page.getByTestId('link-dialog')
    const username = await boxOf(dialog.getByLabel('Gebruikersnaam'))
    const password = await boxOf(dialog.getByLabel('Wachtwoord'))
    const submit = await centreOf(dialog.getByRole('button', { name: 'Aanmelden', exact: true }).last())
    await page.keyboard.press('Escape')
    return { recent, statusPoint, signInAgain, username, password, submit }
  })
}

describe('signing in to a hub in the desktop window', () => {
  it('keeps the sign-in and shows the tree synced', async () => {
    keepOnFailure()
    const at = await prepare()
    expect(signedInUsers()).toEqual([null])
    const { main, opened } = await openRecentTree(at.recent)
    await clickThrough(main, [at.statusPoint, at.signInAgain])
    const dialog = await untilChangedFrom(main, opened, 'hub-sign-in-dialog')
    await clickIntoField(main, at.username, 'username-focused')
    x11.typeText(main, 'ann')
    await clickIntoField(main, at.password, 'password-focused')
    x11.typeText(main, 'pw-ann')
    await clickThrough(main, [at.submit])
    await untilChangedFrom(main, dialog, 'hub-signed-in')
    await expect.poll(signedInUsers, { timeout: 20_000 }).toEqual(['ann'])
  })
})
