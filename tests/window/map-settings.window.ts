// The map page of the settings window in the real desktop window on a virtual display,
// with an own map file imported beforehand: drawn, not blank, and different from the
// settings window's first page. Where to click is measured in Chromium on the same page at
// the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { mapPacks } from '../../scripts/map-resources/map-packs.mjs'
import { createTreeFromStart } from '../e2e/support/newTree'
import { queueDialogAnswers } from '../e2e/support/page'
import * as x11 from '../support/x11'
import { desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()

async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Kaart')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const recent = await reopenFromRecentList(page, 'Familie Kaart')
    await page.keyboard.press('Control+,')
    const mapPage = page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Kaart', exact: true })
    // Chromium breaks "Persoonskaart" above it over two lines where the window does not, so
    // the page's button sits a line lower here: just under its top edge lies inside it either way.
    const box = (await mapPage.boundingBox())!
    const mapNav = { x: box.x + box.width / 2, y: box.y + 4 }
    await mapPage.click()
    // The map folder lives in the home the window shares, so the file shows there too.
    const [made] = mapPacks([{ id: 'oud', file: 'oud.pmtiles', bbox: [4, 51, 6, 53], maxzoom: 2 }])
    const file = join(session.home, 'Oude kaart.pmtiles')
    writeFileSync(file, made!.bytes)
    await queueDialogAnswers(backend, [file])
    await page.getByTestId('map-section').getByRole('button', { name: 'Bestand kiezen…' }).click()
    await page.locator('[data-pack=custom-oude-kaart]').waitFor()
    return { recent, mapNav }
  })
}

describe('the map settings page in the desktop window', () => {
  it('shows the online switch, the detail maps and the own map file', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    x11.pressKeys(main, 'ctrl+comma')
    const settings = await session.untilChangedFrom(main, opened, 'settings')
    x11.clickAt(main, at.mapNav.x, at.mapNav.y)
    await session.untilChangedFrom(main, settings, 'map-settings')
  })
})
