// The hub's own screens in the real desktop window on a virtual display: the sync status
// and the sync window. Sign-ins live in the memory of the serve-mode
// back end only, so the window's tree asks to sign in again. Where to click is measured in
// serve mode; the sync window is closed with Escape, since it is laid out for the other
// state there.
import { join } from 'node:path'
import { afterAll, beforeAll, describe, it } from 'vitest'
import { hubSchemaVersion } from '@/hub/transport/protocol'
import { createHubTree, linkOpenTree, signInToStandInHub } from '../e2e/support/hubLink'
import { createTreeFromStart } from '../e2e/support/newTree'
import { startStandInHub, type StandInHub } from '../support/standInHub'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { clickThrough } from './support/windowMenu'

const { home, openRecentTree, untilChangedFrom, keepOnFailure } = desktopSession()

let hub: StandInHub
beforeAll(async () => {
  hub = await startStandInHub({ schemaVersion: hubSchemaVersion })
})
afterAll(async () => {
  await hub.close()
})

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    const account = await signInToStandInHub(backend, hub)
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await linkOpenTree(page, account, await createHubTree(backend, account, 'Familie Visser'))
    const recent = await reopenFromRecentList(page, 'Familie Visser')
    const status = page.locator('[data-status=sync][data-phase=synced]')
    await status.waitFor()
    const statusPoint = await centreOf(status)
    await status.click()
    await page.keyboard.press('Escape')
    await page.getByTestId('sync-dialog').waitFor({ state: 'detached' })
    return { recent, statusPoint }
  })
}

describe("the hub's screens in the desktop window", () => {
  it('shows the sync status asking to sign in again, and the sync window with its sign-in button', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    await clickThrough(main, [at.statusPoint])
    const syncWindow = await untilChangedFrom(main, opened, 'hub-sync-window')
    x11.pressKeys(main, 'Escape')
    await untilChangedFrom(main, syncWindow, 'hub-status-sign-in-again')
  })
})
