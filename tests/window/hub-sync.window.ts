// What a tree linked to a hub adds to the branches panel and the media list, in the real
// desktop window on a virtual display: a shared branch with its badge and review button,
// and a picture that is on the hub only, with its note and fetch button. The tree is
// linked in serve mode, and where to click is measured there at the window's size.
import { join } from 'node:path'
import { afterAll, beforeAll, describe, it } from 'vitest'
import { hubSchemaVersion } from '@/hub/transport/protocol'
import { addPictureOnlyOnHub, createHubTree, linkOpenTree, signInToStandInHub } from '../e2e/support/hubLink'
import { createTreeFromStart } from '../e2e/support/newTree'
import { startStandInHub, type StandInHub } from '../support/standInHub'
import { centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { clickThrough, openFromWindowMenu } from './support/windowMenu'

const { home, openRecentTree, untilChangedFrom, keepOnFailure } = desktopSession()

let hub: StandInHub
beforeAll(async () => {
  hub = await startStandInHub({ schemaVersion: hubSchemaVersion })
})
afterAll(async () => {
  await hub.close()
})

/** A linked tree with a shared branch and a picture only the hub has; and where the window's menus will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    const account = await signInToStandInHub(backend, hub)
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const tree = await createHubTree(backend, account, 'Familie Visser')
    await linkOpenTree(page, account, tree, 'request')
    await addPictureOnlyOnHub(page, hub, tree, 'm1')
    await openFromWindowMenu(page, 'Branches')
    const panel = page.locator('[data-panel="branches"]')
    await panel.getByLabel('Naam van de hypothese').fill('Andere vader')
    await panel.getByRole('button', { name: 'Nieuwe branch' }).click()
    const branch = panel.locator('[data-branch]', { has: page.getByText('Andere vader', { exact: true }) })
    await branch.getByRole('button', { name: 'Branch delen' }).click()
    await branch.getByText('Gedeeld', { exact: true }).waitFor()
    const points = { recent: await reopenFromRecentList(page, 'Familie Visser') }
    const branches = await openFromWindowMenu(page, 'Branches')
    await page.locator('[data-panel="branches"] [data-branch]').first().waitFor()
    const media = await openFromWindowMenu(page, 'Media')
    await page.locator('[data-media-id="m1"][data-missing]').waitFor()
    return { ...points, branches, media }
  })
}

describe('a linked tree in the desktop window', () => {
  it('shows the shared branch, and the picture waiting on the hub with its fetch button', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    await clickThrough(main, at.branches)
    const branches = await untilChangedFrom(main, opened, 'hub-branches')
    await clickThrough(main, at.media)
    await untilChangedFrom(main, branches, 'hub-media')
  })
})
