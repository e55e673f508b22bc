// The map as a person uses it: the current person's places and life track, the whole
// tree with and without the living, period and event-type filters, measuring, the time
// slider, its rough drawing of the lines while it moves, the offer to place what the
// built-in list of places knows, and the flows that replace lines between countries once
// there are more than 5000 moves.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { selectPerson } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()
const stamp = '2026-01-01T00:00:00Z'

const placeAt = (id: string, name: string, lat: number | null, lon: number | null): Statement => [
  'INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)',
  [id, name, lat, lon],
]
const dated = (id: string, owner: string, type: string, placeId: string, date1: string | null, ownerType = 'person'): Statement => [
  'INSERT INTO facts (id, owner_type, owner_id, type, place_id, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
  [id, ownerType, owner, type, placeId, date1, stamp, stamp],
]
const living = (id: string, value: number): Statement => ['UPDATE persons SET living = ? WHERE id = ?', [value, id]]

const family: Statement[] = [
  ...person('jan', 'Jan', 'Visser'),
  ...person('griet', 'Griet', 'Bakker'),
  ...person('kind', 'Kind', 'Visser'),
  living('jan', 0),
  living('griet', 0),
  living('kind', 1),
  placeAt('dokkum', 'Dokkum', 53.3256, 5.9987),
  placeAt('sneek', 'Sneek', 53.0325, 5.6589),
  placeAt('amsterdam', 'Amsterdam', 52.3728, 4.8936),
  placeAt('leeuwarden', 'Leeuwarden', 53.2012, 5.7999),
  placeAt('utrecht', 'Utrecht', 52.0907, 5.1214),
  placeAt('ede', 'Ede', null, null),
  ['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['r1', 'jan', 'griet', stamp, stamp]],
  dated('b-jan', 'jan', 'BIRT', 'dokkum', '1850-03-01'),
  dated('m', 'r1', 'MARR', 'sneek', '1875', 'relationship'),
  dated('d-jan', 'jan', 'DEAT', 'amsterdam', '1900'),
  dated('b-griet', 'griet', 'BIRT', 'leeuwarden', '1852'),
  dated('b-kind', 'kind', 'BIRT', 'utrecht', '1990'),
  dated('r-kind', 'kind', 'RESI', 'ede', '2010'),
]

async function openMap(name: string, seed: Statement[]) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await seedTree(page, seed)
  // The SVG map is what these steps look at, also where WebGL draws.
  await page.evaluate(() => localStorage.setItem('verdalin.webgl', 'off'))
  return { page, close: () => context.close() }
}

async function showMap(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Beeld', exact: true }).click()
  await page.getByRole('menuitem', { name: /^Kaart/ }).click()
  await page.locator('[data-part="map-svg"]').waitFor()
}

const markers = (page: Page) =>
  page
    .locator('[data-part="map-markers"] > g')
    .evaluateAll((cells) => cells.map((cell) => cell.getAttribute('data-place') ?? `cluster:${cell.getAttribute('data-count')}`).sort())
const routeLines = (page: Page) => page.locator('[data-part="map-routes"] polyline')

/** All that makes a line look as it does, in the order drawn. */
const drawnLines = (page: Page) =>
  routeLines(page).evaluateAll((lines) =>
    lines.map((line) => {
      const style = getComputedStyle(line)
      const own = ['points', 'stroke', 'stroke-width', 'stroke-opacity', 'data-c', 'aria-label'].map((name) => line.getAttribute(name))
      return [...own, style.strokeLinecap, style.strokeLinejoin, style.fill, style.shapeRendering]
    }),
  )

/** From now on, each value that the lines' group's rendering takes, in the page. */
const recordLineRendering = (page: Page) =>
  page.evaluate(() => {
    const group = document.querySelector('[data-part="map-route-lines"]')!
    const seen: (string | null)[] = ((window as any).__lineRendering = [])
    new MutationObserver(() => seen.push(group.getAttribute('shape-rendering'))).observe(group, { attributes: true, attributeFilter: ['shape-rendering'] })
  })
const lineRenderings = (page: Page): Promise<(string | null)[]> => page.evaluate(() => (window as any).__lineRendering)
const lineGroupRendering = (page: Page) => page.locator('[data-part="map-route-lines"]').getAttribute('shape-rendering')

describe('the map', () => {
  it('shows the current person, the whole tree, the filters, measuring and the life track', async () => {
    const { page, close } = await openMap('Familie Kaart', family)
    await selectPerson(page, 'jan')
    await showMap(page)
    const bars = page.locator('[data-part="map-bars"]')
    await bars.getByLabel('Weergave').getByRole('button', { name: 'Markeringen' }).click()

    // The current person's own events: birth, marriage and death.
    await expect.poll(() => markers(page)).toEqual(['amsterdam', 'dokkum', 'sneek'])
    expect(await bars.getByLabel('Bereik').inputValue()).toBe('person')

    // The whole tree leaves the living child out until the living rule is switched off.
    await bars.getByLabel('Bereik').selectOption('all')
    await expect.poll(() => markers(page)).toEqual(['amsterdam', 'dokkum', 'leeuwarden', 'sneek'])
    await bars.getByRole('switch', { name: 'Levende personen verbergen' }).click()
    await expect.poll(() => markers(page)).toEqual(['amsterdam', 'dokkum', 'leeuwarden', 'sneek', 'utrecht'])
    await bars.getByRole('switch', { name: 'Levende personen verbergen' }).click()
    // Choosing another person keeps the whole tree once it was chosen.
    await selectPerson(page, 'griet')
    await expect.poll(() => markers(page)).toHaveLength(4)

    // The period and the event type.
    const typeYear = async (label: string, year: string) => {
      await bars.getByLabel(label, { exact: true }).fill(year)
      await bars.getByLabel(label, { exact: true }).press('Enter')
    }
    await typeYear('Van', '1851')
    await typeYear('Tot', '1880')
    await expect.poll(() => markers(page)).toEqual(['leeuwarden', 'sneek'])
    await typeYear('Van', '')
    await typeYear('Tot', '')
    await bars.getByLabel('Soort gebeurtenis').selectOption('DEAT')
    await expect.poll(() => markers(page)).toEqual(['amsterdam'])
    await bars.getByLabel('Soort gebeurtenis').selectOption('')
    await expect.poll(() => markers(page)).toHaveLength(4)

    // A place's events, and measuring between two places.
    const side = page.locator('[data-part="map-side"]')
    await page.locator('[data-place="sneek"]').click()
    await side.locator('[data-part="map-place"]').getByText('1 gebeurtenissen · 2 personen').waitFor()
    await expect.poll(() => side.locator('[data-part="map-place"] li').allTextContents()).toEqual(expect.arrayContaining([expect.stringMatching(/1875.*Jan Visser/)]))
    await bars.getByRole('switch', { name: 'Afstand meten' }).click()
    await side.getByText('Klik op de eerste plaats.').waitFor()
    await page.locator('[data-place="dokkum"]').click()
    await side.getByText('Klik op de tweede plaats.').waitFor()
    await page.locator('[data-place="amsterdam"]').click()
    await side.getByText(/^Dokkum → Amsterdam: 1\d\d km \(in vogelvlucht\)$/).waitFor()
    expect(await page.locator('[data-part="map-measure"]').count()).toBe(1)
    await bars.getByRole('switch', { name: 'Afstand meten' }).click()
    expect(await page.locator('[data-part="map-measure"]').count()).toBe(0)

    // The life track of the current person, grown with the time slider.
    await side.locator('[data-part="map-place"]').getByRole('button', { name: 'Sluiten' }).click()
    await selectPerson(page, 'jan')
    await bars.getByLabel('Bereik').selectOption('person')
    await bars.getByRole('switch', { name: 'Migratielijnen' }).click()
    await side.getByText('Personen die verhuisden: 1 · verhuizingen: 2').waitFor()
    await expect.poll(() => routeLines(page).count()).toBe(2)
    expect(await page.locator('[data-part="map-stop"]').count()).toBe(3)
    // No place markers while the lines are on.
    expect(await markers(page)).toEqual([])
    const slider = page.locator('[data-part="time-slider"] input[type="range"]')
    expect(await slider.inputValue()).toBe('1900')
    // The unseen slider that kept the room while the tracks loaded has made way for the real one.
    expect(await page.locator('[data-part="time-slider-room"]').count()).toBe(0)
    expect(await page.locator('[data-part="time-slider"]').count()).toBe(1)
    await slider.fill('1874')
    await expect.poll(() => routeLines(page).count()).toBe(0)
    expect(await page.locator('[data-part="map-stop"]').count()).toBe(1)
    await slider.fill('1880')
    await expect.poll(() => routeLines(page).count()).toBe(1)
    await page.locator('[data-part="slider-year"]').getByText('1880').waitFor()
    await screenshot(page, 'map-life-track.png')
    await close()
  })

  it('draws the lines roughly while the time slider is dragged, keyed or played, and as before once it rests, also in a picture taken meanwhile', async () => {
    const { page, close } = await openMap('Familie Schuif', family)
    await selectPerson(page, 'jan')
    await showMap(page)
    const bars = page.locator('[data-part="map-bars"]')
    await bars.getByRole('switch', { name: 'Migratielijnen' }).click()
    await expect.poll(() => routeLines(page).count()).toBe(2)
    const slider = page.locator('[data-part="time-slider"] input[type="range"]')
    expect(await slider.inputValue()).toBe('1900')
    // The unmoved map at 1900.
    const unmoved = await drawnLines(page)
    expect(unmoved.every((line) => line[9] === 'auto')).toBe(true)
    const map = page.locator('[data-part="map-svg"]')
    const unmovedPixels = await map.screenshot()
    await recordLineRendering(page)

    // Dragged to the middle and back to the end: rough while it moves, as before once let go.
    const box = (await slider.boundingBox())!
    const y = box.y + box.height / 2
    await page.mouse.move(box.x + box.width - 6, y)
    await page.mouse.down()
    for (let x = box.x + box.width - 6; x > box.x + box.width / 2; x -= 20) await page.mouse.move(x, y)
    expect(Number(await slider.inputValue())).toBeLessThan(1890)
    expect(await lineRenderings(page)).toContain('crispEdges')
    for (let x = box.x + box.width / 2; x < box.x + box.width + 20; x += 20) await page.mouse.move(x, y)
    await page.mouse.up()
    expect(await slider.inputValue()).toBe('1900')
    await expect.poll(() => lineGroupRendering(page)).toBeNull()
    expect(await drawnLines(page)).toEqual(unmoved)
    expect((await map.screenshot()).equals(unmovedPixels)).toBe(true)

    // Keys: rough from the first press until the quiet time after the last.
    await page.evaluate(() => ((window as any).__lineRendering.length = 0))
    await slider.press('ArrowLeft')
    await slider.press('ArrowRight')
    expect(await slider.inputValue()).toBe('1900')
    await expect.poll(async () => (await lineRenderings(page)).at(-1)).toBeNull()
    expect((await lineRenderings(page))[0]).toBe('crispEdges')
    expect(await drawnLines(page)).toEqual(unmoved)

    // Playback moves for its whole run, well past the quiet time, and rests once paused.
    const timeSlider = page.locator('[data-part="time-slider"]')
    await timeSlider.getByRole('button', { name: 'Afspelen' }).click()
    await expect.poll(async () => Number(await slider.inputValue())).toBeGreaterThan(1852)
    await page.waitForTimeout(600)
    expect(await lineGroupRendering(page)).toBe('crispEdges')
    await timeSlider.getByRole('button', { name: 'Pauze' }).click()
    await expect.poll(() => lineGroupRendering(page)).toBeNull()
    // With reduced motion each jump of playback is a rest.
    await page.emulateMedia({ reducedMotion: 'reduce' })
    await page.evaluate(() => ((window as any).__lineRendering.length = 0))
    const before = Number(await slider.inputValue())
    await timeSlider.getByRole('button', { name: 'Afspelen' }).click()
    await expect.poll(async () => Number(await slider.inputValue()), { timeout: 5000 }).toBeGreaterThanOrEqual(Math.floor(before / 10) * 10 + 20)
    await timeSlider.getByRole('button', { name: 'Pauze' }).click()
    expect(await lineRenderings(page)).toEqual([])
    await slider.fill('1900')
    await expect.poll(() => lineGroupRendering(page)).toBeNull()
    expect(await drawnLines(page)).toEqual(unmoved)

    // A picture taken while the slider moves draws the finished lines: the same bytes as one at rest.
    const documents = join(session.backend.home, 'Documents')
    const savePicture = async (name: string, whileMoving: boolean) => {
      await bars.getByRole('button', { name: 'Exporteren' }).click()
      const dialog = page.getByTestId('scene-export')
      await dialog.getByText('Exporteren: Kaart').waitFor()
      await queueDialogAnswers(session.backend, [join(documents, name)])
      if (whileMoving) {
        // Inputs of the same year keep the slider on the move through the whole export.
        await page.evaluate(async () => {
          const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
          ;(window as any).__keepMoving = setInterval(() => input.dispatchEvent(new Event('input')), 50)
          input.dispatchEvent(new Event('input'))
          await new Promise((resolve) => requestAnimationFrame(resolve))
        })
        expect(await lineGroupRendering(page)).toBe('crispEdges')
        // Rough, and otherwise the very lines of the unmoved map.
        expect(await drawnLines(page)).toEqual(unmoved.map((line) => [...line.slice(0, 9), 'crispedges']))
      }
      await dialog.getByRole('button', { name: 'Opslaan' }).click()
      await page.getByText(`${name} opgeslagen`).waitFor()
      if (whileMoving) await page.evaluate(() => clearInterval((window as any).__keepMoving))
      return readFileSync(join(documents, name))
    }
    const atRest = await savePicture('rust.png', false)
    const moving = await savePicture('bewegend.png', true)
    expect(moving.equals(atRest)).toBe(true)
    await expect.poll(() => lineGroupRendering(page)).toBeNull()
    await close()
  })

  it('offers the places the built-in list knows and writes them only when asked', async () => {
    const { page, close } = await openMap('Familie Ede', [...family, living('kind', 0)])
    await showMap(page)
    await page.locator('[data-part="map-bars"]').getByLabel('Bereik').selectOption('all')
    const offer = page.locator('[data-part="map-offer"]')
    await offer.getByText('De ingebouwde plaatsenlijst kent 1 plaatsen zonder coördinaten zeker.').waitFor()
    const ede = () => queryTree(page, "SELECT latitude, geo_source FROM places WHERE id = 'ede'").then((rows) => rows[0])
    expect(await ede()).toEqual({ latitude: null, geo_source: null })
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM changes WHERE command_type = 'place.geocodeOffline'")).toEqual([{ n: 0 }])
    await offer.getByRole('button', { name: 'Zet ze op de kaart' }).click()
    await page.getByText('1 plaatsen op de kaart gezet met de ingebouwde plaatsenlijst').waitFor()
    await expect.poll(() => ede()).toMatchObject({ geo_source: 'gazetteer' })
    await expect.poll(() => markers(page)).toContain('ede')
    // A change that makes the child living takes the child's places off the map at once.
    expect(await markers(page)).toContain('utrecht')
    await seedTree(page, [living('kind', 1)])
    await expect.poll(() => markers(page)).toEqual(['amsterdam', 'dokkum', 'leeuwarden', 'sneek'])
    await close()
  })

  it('merges more than 5000 moves into flows between countries, by the number of persons', async () => {
    const places: [string, string, number, number][] = [
      ['nl', 'Amsterdam', 52.37, 4.89],
      ['de', 'Berlijn', 52.52, 13.4],
      ['fr', 'Parijs', 48.86, 2.35],
      ['us', 'New York', 40.71, -74.01],
    ]
    const moves: [string, string, number][] = [
      ['nl', 'us', 3000],
      ['de', 'us', 1500],
      ['fr', 'nl', 501],
    ]
    const rows: Statement[] = places.map(([id, name, lat, lon]) => placeAt(id, name, lat, lon))
    let n = 0
    for (const [from, to, count] of moves) {
      for (let i = 0; i < count; i++, n++) {
        rows.push(['INSERT INTO persons (id, living, created_at, updated_at) VALUES (?, 0, ?, ?)', [`m${n}`, stamp, stamp]])
        rows.push(dated(`mb${n}`, `m${n}`, 'BIRT', from, String(1850 + (n % 40))), dated(`md${n}`, `m${n}`, 'DEAT', to, String(1900 + (n % 40))))
      }
    }
    const { page, close } = await openMap('Landverhuizers', rows)
    await showMap(page)
    const bars = page.locator('[data-part="map-bars"]')
    await bars.getByLabel('Bereik').selectOption('all')
    await bars.getByRole('switch', { name: 'Migratielijnen' }).click()
    const side = page.locator('[data-part="map-side"]')
    await side.getByText('5.001 verhuizingen is meer dan 5.000 lijnen', { exact: false }).waitFor()
    await expect.poll(() => routeLines(page).count()).toBe(3)
    // Largest first: 3000, 1500 and 501 persons, all drawn as flows.
    // Drawn by a change that is not the slider's: named with the drawing.
    const flows = await routeLines(page).evaluateAll((lines) => lines.map((line) => [line.getAttribute('data-c'), line.getAttribute('aria-label')]))
    expect(flows).toEqual([
      ['-1', 'Amsterdam → New York'],
      ['-1', 'Berlijn → New York'],
      ['-1', 'Parijs → Amsterdam'],
    ])
    // A flow is a curve: its middle, where a pointer would land, need not lie on it.
    await routeLines(page).first().dispatchEvent('pointerover')
    expect(await routeLines(page).first().locator('title').textContent()).toBe('Amsterdam → New York')
    await routeLines(page).first().dispatchEvent('click')
    await side.getByText(/^Amsterdam → New York: personen: 3\.000, 5\.8\d\d km in vogelvlucht$/).waitFor()
    // In flows the slider draws whole years: before the first arrival nothing is drawn.
    const slider = page.locator('[data-part="time-slider"] input[type="range"]')
    await slider.fill('1899')
    await expect.poll(() => routeLines(page).count()).toBe(0)
    // In 1900 the first of each flow have arrived: 75, 38 and 13 persons, the widths by them.
    await slider.fill('1900')
    // Named once the slider rests.
    await expect.poll(() => lineGroupRendering(page)).toBeNull()
    const widths = () =>
      routeLines(page).evaluateAll((lines) =>
        lines.map((line) => [line.getAttribute('aria-label'), Number(line.getAttribute('stroke-width')).toFixed(1)]).sort(),
      )
    await expect.poll(widths).toEqual([
      ['Amsterdam → New York', '11.2'],
      ['Berlijn → New York', '9.6'],
      ['Parijs → Amsterdam', '7.1'],
    ])
    await page.locator('[data-part="map-routes"] polyline[aria-label="Parijs → Amsterdam"]').dispatchEvent('click')
    await side.getByText(/^Parijs → Amsterdam: personen: 13, /).waitFor()
    await screenshot(page, 'map-flows.png')
    await slider.fill('1899')
    await expect.poll(() => routeLines(page).count()).toBe(0)
    await close()
  })
})
