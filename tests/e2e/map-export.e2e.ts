// Saving the map: a picture, and one web page that leaves the living out unless switched
// in for that export, opened in Chromium on its own: it shows the same places and runs no
// script that a place name brings.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { pathToFileURL } from 'node:url'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, seedTree, type Statement } from './support/treeData'

const session = useSession()
const stamp = '2026-01-01T00:00:00Z'
const hostile = '</script><script>window.__ran = true</script>Dokkum'

const seed: Statement[] = [
  ...person('jan', 'Jan', 'Visser'),
  ...person('kind', 'Kind', 'Visser'),
  ['UPDATE persons SET living = 0 WHERE id = ?', ['jan']],
  ['UPDATE persons SET living = 1 WHERE id = ?', ['kind']],
  ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', ['h', hostile, 53.3256, 5.9987]],
  ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', ['utrecht', 'Utrecht', 52.0907, 5.1214]],
  ['INSERT INTO facts (id, owner_type, owner_id, type, place_id, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)', ['b1', 'person', 'jan', 'BIRT', 'h', '1850', stamp, stamp]],
  ['INSERT INTO facts (id, owner_type, owner_id, type, place_id, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)', ['b2', 'person', 'kind', 'BIRT', 'utrecht', '1990', stamp, stamp]],
]

const sceneOf = (html: string) => JSON.parse(/<script type="application\/json" id="scene">([\s\S]*?)<\/script>/.exec(html)![1])

describe('the map export', () => {
  it('saves a picture and a page without the living unless switched in, which shows the same scene and runs no script from the data', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const documents = join(session.backend.home, 'Documents')
    await createTreeFromStart(page, session.backend, documents, 'Familie Export')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed)
    // The picture and the page are the SVG map's here, also where WebGL draws.
    await page.evaluate(() => localStorage.setItem('verdalin.webgl', 'off'))
    await page.getByRole('button', { name: 'Beeld', exact: true }).click()
    await page.getByRole('menuitem', { name: /^Kaart/ }).click()
    const bars = page.locator('[data-part="map-bars"]')
    await bars.getByLabel('Bereik').selectOption('all')
    await page.locator('[data-place="h"]').waitFor()

    // The picture.
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    const dialog = page.getByTestId('scene-export')
    await dialog.getByText('Exporteren: Kaart').waitFor()
    await queueDialogAnswers(session.backend, [join(documents, 'kaart.png')])
    await dialog.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByText('kaart.png opgeslagen').waitFor()
    expect(readFileSync(join(documents, 'kaart.png')).subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))

    // The page leaves the living child out.
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    await dialog.getByText('Interactieve webpagina').click()
    await dialog.getByText('1 levende of privépersoon wordt weggelaten.').waitFor()
    const withoutLiving = join(documents, 'zonder.html')
    await queueDialogAnswers(session.backend, [withoutLiving])
    await dialog.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByText('zonder.html opgeslagen').waitFor()
    const html = readFileSync(withoutLiving, 'utf8')
    expect(sceneOf(html).map.places.map((p: { n: string }) => p.n)).toEqual([hostile])
    expect(html).not.toContain('Utrecht')

    // Switched in for one export, and off again at the next opening.
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    await dialog.getByText('Interactieve webpagina').click()
    const include = dialog.getByRole('switch', { name: 'Levende en privépersonen meenemen' })
    expect(await include.getAttribute('aria-checked')).toBe('false')
    await include.click()
    await dialog.getByText('Levende en privépersonen staan in dit bestand.', { exact: false }).waitFor()
    const withLiving = join(documents, 'met.html')
    await queueDialogAnswers(session.backend, [withLiving])
    await dialog.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByText('met.html opgeslagen').waitFor()
    expect(sceneOf(readFileSync(withLiving, 'utf8')).map.places.map((p: { n: string }) => p.n).sort()).toEqual([hostile, 'Utrecht'].sort())
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    await dialog.getByText('Interactieve webpagina').click()
    expect(await include.getAttribute('aria-checked')).toBe('false')
    await dialog.getByRole('button', { name: 'Annuleren' }).click()
    await context.close()

    // The page on its own, as any browser opens it.
    const viewer = await session.browser.newContext()
    const shown = await viewer.newPage()
    const refused: string[] = []
    shown.on('console', (message) => message.type() === 'error' && refused.push(message.text()))
    await shown.goto(pathToFileURL(withoutLiving).href)
    await shown.locator('#title').getByText('Familie Export: Kaart').waitFor()
    expect(await shown.evaluate(() => (window as any).__ran)).toBeUndefined()
    expect(await shown.evaluate(() => typeof (window as any).VerdalinViewer?.mount)).toBe('function')
    expect(await shown.locator('script').count()).toBe(2)
    expect(await shown.locator('#legend').innerText()).toBe('Geboorte')
    // The only place lies in the middle of the view; a click there tells its name and events.
    const canvas = (await shown.locator('canvas').boundingBox())!
    await shown.mouse.click(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2)
    const detail = shown.locator('#detail')
    await detail.getByText(hostile, { exact: true }).waitFor()
    await detail.getByText('1 gebeurtenissen · 1 personen · 1850 · Geboorte 1').waitFor()
    expect(refused).toEqual([])
    await screenshot(shown, 'map-export-viewer.png')
    await viewer.close()
  })
})
