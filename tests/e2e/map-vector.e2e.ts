// The vector map in Chromium: the program's earth flat and as a globe, an imported map pack
// and the online street map (through the back end's tile command, from a stand-in tile
// service on loopback), switching between them, with no request of the page leaving for
// elsewhere; and the SVG map once the WebGL context is lost and does not come back.
import { readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Locator, Page, Route } from 'playwright-core'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { onlineWaterTile, streetPack } from '../../scripts/map-resources/street-pack.mjs'
import { startTileStandIn, type TileStandIn } from '../support/tileStandIn'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, seedTree, type Statement } from './support/treeData'

let tiles: TileStandIn
beforeAll(async () => {
  tiles = await startTileStandIn(onlineWaterTile)
})
afterAll(() => tiles.close())
const session = useSession(() => ({ tileRoute: tiles.route }))
const stamp = '2026-01-01T00:00:00Z'

// The pack lies in the North Sea, with its lake around "meer"; "oceaan" is in the Atlantic, outside it.
const packBounds: [number, number, number, number] = [2.4, 53.6, 3.6, 54.4]
const seed: Statement[] = [
  ...person('jan', 'Jan', 'Visser'),
  ['UPDATE persons SET living = 0', []],
  ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', ['meer', 'Meer', 54.0, 3.0]],
  ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', ['oceaan', 'Oceaan', 45.0, -30.0]],
  ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', ['dokkum', 'Dokkum', 53.3256, 5.9987]],
  ...['meer', 'oceaan', 'dokkum'].map(
    (place, i): Statement => [
      'INSERT INTO facts (id, owner_type, owner_id, type, place_id, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
      [`f${i}`, 'person', 'jan', 'RESI', place, String(1900 + i), stamp, stamp],
    ],
  ),
]

/** Red, green, blue and alpha. */
type Rgb = [number, number, number, number]

/** A PNG picture decoded by the page: the colours at fractions of it, and how many of its pixels are near a colour. */
function readPng(page: Page, picture: Buffer, points: [number, number][], near = '#000000'): Promise<{ colours: Rgb[]; nearCount: number }> {
  const png = picture.toString('base64')
  return page.evaluate(
    async ({ png, points, near }) => {
      const image = new Image()
      image.src = `data:image/png;base64,${png}`
      await image.decode()
      const canvas = document.createElement('canvas')
      canvas.width = image.width
      canvas.height = image.height
      const context = canvas.getContext('2d')!
      context.drawImage(image, 0, 0)
      const colours = points.map(([fx, fy]) => [...context.getImageData(Math.floor(fx * image.width), Math.floor(fy * image.height), 1, 1).data] as [number, number, number, number])
      const wanted = [1, 3, 5].map((at) => parseInt(near.slice(at, at + 2), 16))
      const data = context.getImageData(0, 0, image.width, image.height).data
      let nearCount = 0
      for (let i = 0; i < data.length; i += 4) if (wanted.every((value, c) => Math.abs(data[i + c] - value) <= 12)) nearCount++
      return { colours, nearCount }
    },
    { png, points, near },
  )
}

/** The colours at fractions of a PNG picture. */
const pngColours = async (page: Page, picture: Buffer, points: [number, number][]): Promise<Rgb[]> => (await readPng(page, picture, points)).colours

/** The colours at fractions of the element, read from a screenshot of it. */
async function coloursAt(page: Page, element: Locator, points: [number, number][]): Promise<Rgb[]> {
  return pngColours(page, await element.screenshot(), points)
}

const near = (colour: Rgb, hex: string) => {
  const wanted = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16))
  return wanted.every((value, i) => Math.abs(colour[i] - value) <= 6)
}

const brightness = ([red, green, blue]: Rgb) => red + green + blue

const pinia = (page: Page, store: string, run: string, argument: unknown) =>
  page.evaluate(
    ([store, run, argument]) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get(store)[run as string](argument),
    [store, run, argument] as const,
  )

/** The back end's tile command answered in the page instead, with these bytes for every tile. */
async function answerOnlineTilesInPage(page: Page, tile: () => Buffer) {
  await page.route(
    (url) => url.pathname.endsWith('/ipc/map_online_tile'),
    (route: Route) => route.fulfill({ status: 200, contentType: 'application/octet-stream', body: tile() }),
  )
}

async function showMap(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Beeld', exact: true }).click()
  await page.getByRole('menuitem', { name: /^Kaart/ }).click()
}

interface MapOptions {
  onlineOn?: boolean
  earthFile?: boolean
  /** Tiles answered in the page; without them the back end asks the stand-in tile service. */
  pageTile?: () => Buffer
}

async function openVectorMap(name: string, { onlineOn = true, earthFile = true, pageTile }: MapOptions = {}) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  const earthRead: string[] = []
  if (!earthFile) {
    // A program without its earth map file: the listing says so, and the file is never read.
    await page.route(
      (url) => url.pathname.endsWith('/ipc/map_files'),
      async (route: Route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ ...(await (await route.fetch()).json()), earth: false }) }),
    )
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/map_read') && JSON.parse(request.postData() ?? '{}').id === 'earth') earthRead.push(request.url())
    })
  }
  if (!onlineOn) await page.evaluate(() => localStorage.setItem('verdalin.map.online', 'off'))
  const outside: string[] = []
  context.on('request', (request) => {
    const url = request.url()
    if (!url.startsWith(session.backend.base) && !url.startsWith('blob:') && !url.startsWith('data:')) outside.push(url)
  })
  if (pageTile) await answerOnlineTilesInPage(page, pageTile)
  // The library, its worker and its tiles within the page's content security policy.
  await page.evaluate(() => {
    ;(window as any).__violations = [] as string[]
    document.addEventListener('securitypolicyviolation', (event) => (window as any).__violations.push(`${event.violatedDirective} ${event.blockedURI}`))
  })
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await seedTree(page, seed)
  await pinia(page, 'selection', 'select', 'jan')
  await showMap(page)
  const map = page.locator('[data-part="map-gl"]')
  await page.locator('[data-part="map-gl"][data-drawn]').waitFor()
  return { context, page, map, outside, earthRead }
}

async function importPack(page: Page): Promise<void> {
  const file = join(session.backend.home, 'Noordzee.pmtiles')
  writeFileSync(file, streetPack({ id: 'noordzee', bbox: packBounds, maxzoom: 10 }))
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
  const window = page.locator('[data-tour=settings-window]')
  await window.locator('nav').getByRole('button', { name: 'Kaart', exact: true }).click()
  await queueDialogAnswers(session.backend, [file])
  await page.getByTestId('map-section').getByRole('button', { name: 'Bestand kiezen…' }).click()
  await page.locator('[data-testid=map-section] [data-pack="custom-noordzee"]').waitFor()
  // The settings joined the map's group: the map comes to the front again.
  await showMap(page)
}

// The street palette's water and land (light theme).
const streetWater = '#a9c8e2'
const streetLand = '#f2f0eb'

describe('the vector map', () => {
  it('draws the earth flat and as a globe, an imported pack and the online tiles, and sends nothing elsewhere', async () => {
    const { context, page, map, outside } = await openVectorMap('Familie Vector')
    expect(await page.locator('[data-part="map-svg"]').count()).toBe(0)

    // The earth picture under the countries: the North Sea is the picture's dark sea, not the plain water colour.
    const bars = page.locator('[data-part="map-bars"]')
    await expect.poll(async () => brightness((await coloursAt(page, map, [[0.35, 0.3]]))[0])).toBeLessThan(300)
    await screenshot(map, 'map-vector-flat.png')
    const flat = await map.screenshot()

    // In English the country names on the map are English: the labels are drawn anew.
    const canvas = map.locator('canvas')
    // First a still map, so that only the language can change it.
    let dutch = await canvas.screenshot()
    await expect
      .poll(async () => {
        const next = await canvas.screenshot()
        const still = next.equals(dutch)
        dutch = next
        return still
      })
      .toBe(true)
    await page.evaluate(() => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs.language = 'en'))
    await bars.getByRole('button', { name: 'Globe' }).waitFor()
    await expect.poll(async () => (await canvas.screenshot()).equals(dutch)).toBe(false)
    await screenshot(map, 'map-vector-english.png')
    await page.evaluate(() => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs.language = 'nl'))
    await bars.getByRole('button', { name: 'Wereldbol' }).waitFor()

    // The globe: space around the earth in the corners.
    await bars.getByRole('button', { name: 'Wereldbol' }).click()
    await expect.poll(async () => (await map.screenshot()).equals(flat)).toBe(false)
    await expect
      .poll(async () => brightness((await coloursAt(page, map, [[0.02, 0.02]]))[0]), { timeout: 20_000 })
      .toBeLessThan(200)
    expect(await bars.getByRole('button', { name: 'Wereldbol' }).getAttribute('aria-pressed')).toBe('true')
    await screenshot(map, 'map-vector-globe.png')
    await bars.getByRole('button', { name: 'Plat' }).click()

    // An imported pack: its lake and land at street level.
    await importPack(page)
    await pinia(page, 'ui', 'showOnMap', 'meer')
    const packDrawn = async () => {
      const [lake, land] = await coloursAt(page, map, [
        [0.56, 0.5],
        [0.5, 0.12],
      ])
      return near(lake, streetWater) && near(land, streetLand)
    }
    await expect.poll(packDrawn, { timeout: 30_000 }).toBe(true)
    await screenshot(map, 'map-vector-pack.png')
    // The pack covers these tiles whole: none of them was asked of the online service.
    const inPack = tiles.asked.length

    // The online tiles beyond the pack: the stand-in's water, fetched by the back end.
    await pinia(page, 'ui', 'showOnMap', 'oceaan')
    await expect.poll(async () => near((await coloursAt(page, map, [[0.6, 0.5]]))[0], streetWater), { timeout: 30_000 }).toBe(true)
    expect(tiles.asked.length).toBeGreaterThan(inPack)
    await screenshot(map, 'map-vector-online.png')

    // The picture of the map is the vector map's drawing.
    const picture = join(session.backend.home, 'Documents', 'kaart.png')
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    await queueDialogAnswers(session.backend, [picture])
    await page.getByTestId('scene-export').getByRole('button', { name: 'Opslaan' }).click()
    await page.getByText('kaart.png opgeslagen').waitFor()
    expect(near((await pngColours(page, readFileSync(picture), [[0.6, 0.5]]))[0], streetWater)).toBe(true)
    // On a transparent background the open sea is nothing; the map draws its water again afterwards.
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    await page.getByTestId('scene-export').getByRole('switch', { name: 'Transparante achtergrond' }).click()
    await queueDialogAnswers(session.backend, [picture])
    await page.getByTestId('scene-export').getByRole('button', { name: 'Opslaan' }).click()
    await expect.poll(async () => (await pngColours(page, readFileSync(picture), [[0.6, 0.5]]))[0][3]).toBe(0)
    await expect.poll(async () => near((await coloursAt(page, map, [[0.6, 0.5]]))[0], streetWater)).toBe(true)

    // The globe close up draws the pack as well, and so does the flat map again after it. The
    // export's notices are gone first: one lying over the map's corner would hide its credits.
    await expect.poll(() => page.locator('[data-sonner-toast]').count()).toBe(0)
    await bars.getByRole('button', { name: 'Wereldbol' }).click()
    await pinia(page, 'ui', 'showOnMap', 'meer')
    await expect.poll(packDrawn, { timeout: 30_000 }).toBe(true)
    await screenshot(map, 'map-vector-globe-pack.png')
    await bars.getByRole('button', { name: 'Plat' }).click()
    await expect.poll(packDrawn, { timeout: 30_000 }).toBe(true)
    expect(await page.locator('[data-part="map-notice"]').count()).toBe(0)
    expect(outside).toEqual([])
    expect(await page.evaluate(() => (window as any).__violations)).toEqual([])
    await context.close()
  }, 150_000)

  it('draws the earth from the earth image of the program where the earth map file is missing', async () => {
    const { context, page, map, earthRead } = await openVectorMap('Familie Aardbeeld', { earthFile: false })
    await expect.poll(async () => brightness((await coloursAt(page, map, [[0.35, 0.3]]))[0])).toBeLessThan(300)
    await screenshot(map, 'map-vector-earth-image.png')
    expect(earthRead).toEqual([])
    await context.close()
  })

  it('selects the place clicked on the map', async () => {
    const { context, page, map } = await openVectorMap('Familie Klik')
    const side = page.locator('[data-part="map-side"]')
    // Shown on the map, the place is in the middle and selected; closed, it is selected again by a click on its marker.
    await pinia(page, 'ui', 'showOnMap', 'oceaan')
    await side.locator('[data-part="map-place"]').getByText('Oceaan').waitFor()
    await side.locator('[data-part="map-place"]').getByRole('button', { name: 'Sluiten' }).click()
    await side.locator('[data-part="map-place"]').waitFor({ state: 'detached' })
    await page.waitForTimeout(1_500)
    const box = (await map.boundingBox())!
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2)
    await side.locator('[data-part="map-place"]').getByText('Oceaan').waitFor()
    await context.close()
  })

  it('draws the measuring line only while there is one, and the countries in a transparent picture over the earth', async () => {
    const { context, page, map } = await openVectorMap('Familie Meten', { onlineOn: false })
    const bars = page.locator('[data-part="map-bars"]')
    const side = page.locator('[data-part="map-side"]')
    // The measuring colour of the light theme.
    const redPixels = async () => (await readPng(page, await map.locator('canvas').screenshot(), [], '#c2453a')).nearCount
    const pickAtCentre = async (place: string, hint: string) => {
      await pinia(page, 'ui', 'showOnMap', place)
      await page.waitForTimeout(1_500)
      const box = (await map.boundingBox())!
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2)
      await side.getByText(hint, { exact: false }).waitFor()
    }
    expect(await redPixels()).toBe(0)
    await bars.getByRole('switch', { name: 'Afstand meten' }).click()
    await pickAtCentre('meer', 'Klik op de tweede plaats.')
    await pickAtCentre('dokkum', 'km (in vogelvlucht)')
    // The line runs from Dokkum in the middle to the west, dashed.
    await expect.poll(redPixels).toBeGreaterThan(100)
    await screenshot(map, 'map-vector-measure.png')
    await bars.getByRole('switch', { name: 'Afstand meten' }).click()
    await expect.poll(redPixels).toBe(0)

    // A transparent picture over the earth: Friesland, south of Dokkum, in the land colour.
    const picture = join(session.backend.home, 'Documents', 'friesland.png')
    await bars.getByRole('button', { name: 'Exporteren' }).click()
    await page.getByTestId('scene-export').getByRole('switch', { name: 'Transparante achtergrond' }).click()
    await queueDialogAnswers(session.backend, [picture])
    await page.getByTestId('scene-export').getByRole('button', { name: 'Opslaan' }).click()
    await page.getByText('friesland.png opgeslagen').waitFor()
    const [land] = await pngColours(page, readFileSync(picture), [[0.5, 0.85]])
    expect(land[3]).toBe(255)
    expect(near(land, '#ffffff')).toBe(true)
    await context.close()
  })

  it('calls the map blurry close up without a pack or online tiles, and credits a pack in view', async () => {
    const { context, page } = await openVectorMap('Familie Wazig', { onlineOn: false })
    const blurry = page.locator('[data-part="map-blurry"]')
    const attribution = page.locator('[data-part="map-attribution"]')
    // Zoom 9 over Western Europe, beyond the earth map file's limit of 8 there.
    await pinia(page, 'ui', 'showOnMap', 'dokkum')
    await blurry.getByText('Wazig zo dichtbij?').waitFor()
    expect(await attribution.textContent()).not.toContain('OpenStreetMap')
    await importPack(page)
    await pinia(page, 'ui', 'showOnMap', 'meer')
    await expect.poll(() => attribution.textContent()).toContain('© OpenStreetMap-bijdragers, Protomaps')
    expect(await blurry.count()).toBe(0)
    // The notice's button leads to the detail maps.
    await pinia(page, 'ui', 'showOnMap', 'dokkum')
    await blurry.getByRole('button', { name: 'Detailkaarten' }).click()
    await page.getByTestId('map-section').waitFor()
    await context.close()
  })

  it('drops the online street map when its tiles cannot be drawn, and goes on with the earth', async () => {
    const { context, page, map } = await openVectorMap('Familie Kapot', { pageTile: () => Buffer.from('no vector tile at all') })
    await pinia(page, 'ui', 'showOnMap', 'oceaan')
    await page.locator('[data-part="map-notice"]').getByText('De online straatkaart kon niet worden getekend', { exact: false }).waitFor({ timeout: 20_000 })
    expect(await map.count()).toBe(1)
    expect(await page.locator('[data-part="map-svg"]').count()).toBe(0)
    await context.close()
  })

  it('falls back to the SVG map when the WebGL context is lost and not restored', async () => {
    const { context, page } = await openVectorMap('Familie Verloren')
    await page.locator('[data-part="map-gl"] canvas').evaluate((canvas: HTMLCanvasElement) => {
      const gl = canvas.getContext('webgl2')
      gl?.getExtension('WEBGL_lose_context')?.loseContext()
    })
    await page.locator('[data-part="map-svg"]').waitFor({ timeout: 15_000 })
    expect(await page.locator('[data-part="map-gl"]').count()).toBe(0)
    await page.locator('[data-part="map-notice"]').getByText('De WebGL-kaart', { exact: false }).waitFor()
    expect(await page.locator('[data-part="map-bars"]').getByRole('button', { name: 'Wereldbol' }).isDisabled()).toBe(true)
    await screenshot(page, 'map-vector-lost.png')
    await context.close()
  })
})
