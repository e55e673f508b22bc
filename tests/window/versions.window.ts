// The branches panel, the snapshots panel and the past-state banner in the real
// desktop window on a virtual display. The tree is prepared in serve mode, and where
// to click is measured in Chromium on the same page at the window's size.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { clickThrough, openFromWindowMenu } from './support/windowMenu'

const { home, openRecentTree, settled, untilChangedFrom, keepOnFailure } = desktopSession()

/** A tree with a snapshot, a later change and a branch; and where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Momentopname maken…' }).click()
    const dialog = page.getByRole('dialog', { name: 'Momentopname maken' })
    await dialog.getByLabel('Naam').fill('Voor het onderzoek')
    await dialog.getByLabel('Notitie (optioneel)').fill('Stand na het overtypen van het doopboek')
    await dialog.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom hernoemen…' }).click()
    const rename = page.getByRole('dialog', { name: 'Stamboom hernoemen…' })
    await rename.getByLabel('Naam').fill('Familie Hoekstra-Visser')
    await rename.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByRole('heading', { level: 1, name: 'Familie Hoekstra-Visser' }).waitFor()
    await openFromWindowMenu(page, 'Branches')
    const panel = page.locator('[data-panel="branches"]')
    await panel.getByLabel('Naam van de hypothese').fill('Andere vader voor Sjoerd')
    await panel.getByRole('button', { name: 'Nieuwe branch' }).click()
    await panel.locator('[data-branch]').nth(1).getByText('actief').waitFor()
    await panel.getByRole('button', { name: 'Wisselen naar' }).click()
    await panel.locator('[data-branch]').first().getByText('actief').waitFor()
    const points = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    const branches = await openFromWindowMenu(page, 'Branches')
    await page.locator('[data-panel="branches"] [data-branch]').first().waitFor()
    const snapshots = await openFromWindowMenu(page, 'Momentopnamen')
    const item = page.locator('[data-snapshot]', { hasText: 'Voor het onderzoek' })
    const label = await centreOf(item.getByText('Voor het onderzoek'))
    await item.hover()
    const viewState = await centreOf(item.getByRole('button', { name: 'Bekijk stand' }))
    return { ...points, branches, snapshots, snapshotLabel: label, viewState }
  })
}

describe('version panels in the desktop window', () => {
  it('show the branches, the snapshots and the banner of a past state, which Escape ends', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    await clickThrough(main, at.branches)
    const branches = await untilChangedFrom(main, opened, 'branches-panel')
    await clickThrough(main, at.snapshots)
    const snapshots = await untilChangedFrom(main, branches, 'snapshots-panel')
    // The item's actions show while the pointer is over it.
    x11.hoverAt(main, at.snapshotLabel.x, at.snapshotLabel.y)
    await pause(500)
    x11.clickAt(main, at.viewState.x, at.viewState.y)
    await untilChangedFrom(main, snapshots, 'past-state-banner')
    x11.pressKeys(main, 'Escape')
    const back = await settled(main, 'back-to-now')
    expect(x11.difference(back, snapshots)).toBeLessThan(0.02)
  })
})
