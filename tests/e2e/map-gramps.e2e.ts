// The map of a real tree another program wrote: the example family tree that comes with
// Gramps, imported through the wizard. Every place of an event that Gramps gives
// coordinates is on the map, where those coordinates lie.
import { existsSync, readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { project } from '@/maps/svg/mercator'
import { grampsExample, importGrampsExample } from './support/grampsExample'
import { useSession } from './support/session'

const session = useSession()

/** The coordinates, as Gramps wrote them, of the places of events that a person or family refers to. */
function placedEventCoordinates(xml: string): [number, number][] {
  const referenced = new Set([...xml.matchAll(/<eventref hlink="([^"]+)"/g)].map((m) => m[1]))
  const eventPlaces = new Set<string>()
  for (const [, handle, body] of xml.matchAll(/<event handle="([^"]+)"[^>]*>([\s\S]*?)<\/event>/g)) {
    const place = /<place hlink="([^"]+)"/.exec(body)
    if (referenced.has(handle) && place) eventPlaces.add(place[1])
  }
  const coordinates: [number, number][] = []
  for (const [, handle, body] of xml.matchAll(/<placeobj handle="([^"]+)"[^>]*>([\s\S]*?)<\/placeobj>/g)) {
    const coord = /<coord long="([^"]+)" lat="([^"]+)"/.exec(body)
    if (eventPlaces.has(handle) && coord) coordinates.push([Number(coord[1]), Number(coord[2])])
  }
  return coordinates
}

describe.runIf(existsSync(grampsExample))('the map of a tree from Gramps', () => {
  it('puts every place with coordinates at its coordinates', async () => {
    const expected = placedEventCoordinates(readFileSync(grampsExample, 'utf8'))
    expect(expected.length).toBeGreaterThan(300)

    const { context, page } = await importGrampsExample(session)
    // The SVG map's markers are where the places are checked, also where WebGL draws.
    await page.evaluate(() => localStorage.setItem('verdalin.webgl', 'off'))

    await page.getByRole('button', { name: 'Beeld', exact: true }).click()
    await page.getByRole('menuitem', { name: /^Kaart/ }).click()
    const bars = page.locator('[data-part="map-bars"]')
    await bars.getByLabel('Bereik').selectOption('all')
    await bars.getByRole('switch', { name: 'Levende personen verbergen' }).click()
    await bars.getByLabel('Weergave').getByRole('button', { name: 'Markeringen' }).click()
    const map = page.locator('[data-part="map-svg"]')
    const count = () => map.locator('[data-part="map-markers"] > g').evaluateAll((cells) => cells.reduce((sum, cell) => sum + Number(cell.getAttribute('data-count')), 0))
    await expect.poll(count, { timeout: 30_000 }).toBe(expected.length)

    const zoom = Number(await map.getAttribute('data-zoom'))
    const center = (await map.getAttribute('data-center'))!.split(',').map(Number) as [number, number]
    const box = (await map.boundingBox())!
    const cells = await map
      .locator('[data-part="map-markers"] > g')
      .evaluateAll((nodes) => nodes.map((node) => /translate\(([-\d.e]+) ([-\d.e]+)\)/.exec(node.getAttribute('transform')!)!.slice(1).map(Number)))
    const view = { center, zoom }
    // In markers mode only places within the same half pixel share a marker, at their mean.
    const misplaced = expected.filter(([lon, lat]) => {
      const [x, y] = project(view, { width: box.width, height: box.height }, lon, lat)
      return !cells.some(([cx, cy]) => Math.hypot(cx - x, cy - y) <= 1)
    })
    expect(misplaced).toEqual([])
    await context.close()
  })
})
