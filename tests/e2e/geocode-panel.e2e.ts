// The online geocoding panel of the place manager as a person uses it, against a geocoder
// stand-in in place of the back end's geocoding command: what is shown before sending is
// exactly what is sent, protected places and ancestors stay home, confirmation from 25
// names, a stopped run keeps its answers, and the chosen coordinates are one undo step.
import type { Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { undo } from './support/personCard'
import { openPlaceManager } from './support/placeManager'
import { useSession } from './support/session'
import { fact, person, place, queryTree, seedTree } from './support/treeData'

const session = useSession()

/** Answers `geocode_online` like Nominatim, with a 429 on the calls listed in `refuse`; records every query. */
async function standInGeocoder(page: Page, refuse: number[] = []) {
  const sent: { provider: string; query: string }[] = []
  await page.route(
    (url) => url.pathname.endsWith('/ipc/geocode_online'),
    async (route: Route) => {
      const { provider, query } = JSON.parse(route.request().postData() ?? '{}')
      sent.push({ provider, query })
      const status = refuse.includes(sent.length) ? 429 : 200
      const body = JSON.stringify([
        { display_name: `${query} (eerste)`, lat: '52.1', lon: String(5 + sent.length / 100), addresstype: 'village' },
        { display_name: `${query} (tweede)`, lat: '51.5', lon: '4.5', addresstype: 'town' },
      ])
      await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ status, body: status === 200 ? body : '', cached: false }) })
    },
  )
  return sent
}

const panelOf = (page: Page) => page.locator('[data-part="geocode-panel"]')
const lines = (page: Page, part: string) => panelOf(page).locator(`[data-part="${part}"] li`).allTextContents()

describe('the online geocoding panel', () => {
  it('sends only what it showed, never a protected place or ancestor, and stores the picks as one undoable step', async () => {
    const { page, close } = await openPlaceManager(session, 'Familie Online', [
      ...person('alive', 'Levende', 'Visser'),
      ...person('open', 'Oude', 'Visser'),
      ['UPDATE persons SET living = 1 WHERE id = ?', ['alive']],
      ['UPDATE persons SET privacy = ? WHERE id = ?', ['public', 'open']],
      place('nl', 'Nederland'),
      place('wijk', 'Geheime wijk', 'nl'),
      place('straat', 'Dorpsstraat', 'wijk'),
      place('ede', 'Ede'),
      place('delft', 'Delft'),
      ['UPDATE places SET latitude = 52.01, longitude = 4.36, geo_source = ? WHERE id = ?', ['manual', 'delft']],
      fact('f1', 'person', 'alive', 'RESI', { placeId: 'wijk' }),
      fact('f2', 'person', 'open', 'RESI', { placeId: 'straat' }),
    ])
    const sent = await standInGeocoder(page)
    for (const path of ['Dorpsstraat, Geheime wijk, Nederland', 'Geheime wijk, Nederland', 'Delft', 'Ede']) await page.getByRole('checkbox', { name: `Selecteer ${path}` }).check()
    await page.getByRole('button', { name: 'Zoek online (4 aangevinkt)' }).click()

    const panel = panelOf(page)
    await panel.getByText('2 plaatsnamen gaan naar nominatim.openstreetmap.org:').waitFor()
    expect(await lines(page, 'queries')).toEqual(['Dorpsstraat, Nederland', 'Ede'])
    expect(await lines(page, 'skipped')).toEqual([
      'Geheime wijk, Nederland: hangt alleen aan levende of afgeschermde personen en gaat nooit online (vul de coördinaten zelf in of zoek offline)',
      'Delft: heeft handmatige coördinaten, die nooit automatisch overschreven worden',
    ])
    expect(sent).toEqual([])

    await panel.getByRole('button', { name: 'Versturen (2)' }).click()
    await panel.getByRole('button', { name: 'Toepassen (2)' }).waitFor()
    expect(sent).toEqual([
      { provider: 'nominatim', query: 'Dorpsstraat, Nederland' },
      { provider: 'nominatim', query: 'Ede' },
    ])
    // Reject Ede's answers; keep the first for the street.
    await panel.getByRole('combobox', { name: 'Kandidaat voor Ede' }).selectOption({ label: 'Afwijzen' })
    await panel.getByRole('button', { name: 'Toepassen (1)' }).click()
    await panel.waitFor({ state: 'detached' })
    expect(await queryTree(page, 'SELECT id, latitude, longitude, geo_source, geo_precision, parent_id FROM places WHERE geo_source = ?', ['nominatim'])).toEqual([
      { id: 'straat', latitude: 52.1, longitude: 5.01, geo_source: 'nominatim', geo_precision: 'village', parent_id: 'wijk' },
    ])
    await undo(page)
    await expect.poll(() => queryTree(page, 'SELECT COUNT(*) AS n FROM places WHERE geo_source = ?', ['nominatim'])).toEqual([{ n: 0 }])
    await close()
  })

  it('asks again from 25 names, stops at a 429 with the answers before it, and refuses more than 200', async () => {
    const places = Array.from({ length: 26 }, (_, i) => place(`p${String(i).padStart(3, '0')}`, `Buurtschap ${String(i).padStart(3, '0')}`))
    const { page, close } = await openPlaceManager(session, 'Familie Veel', places)
    const sent = await standInGeocoder(page, [3])
    await page.getByRole('button', { name: 'Zoek online (26 zonder coördinaten)' }).click()
    const panel = panelOf(page)
    await panel.getByRole('button', { name: 'Versturen (26)' }).click()
    await panel.locator('[data-part="confirm"]').getByText('U staat op het punt 26 plaatsnamen naar nominatim.openstreetmap.org te sturen. Weet u het zeker?').waitFor()
    expect(sent).toEqual([])
    await panel.getByRole('button', { name: 'Ja, 26 plaatsnamen versturen' }).click()
    await panel.getByRole('alert').getByText('De dienst meldt dat er te veel verzoeken zijn (429).', { exact: false }).waitFor()
    expect(sent.length).toBe(3)
    expect(await panel.locator('[data-part="online-result"]').count()).toBe(2)
    await panel.getByRole('button', { name: 'Sluiten' }).click()
    await panel.waitFor({ state: 'detached' })

    // 25 exactly still asks; 24 does not (tick them to narrow the set).
    // The list draws only the rows in view: narrow it to the one place, then tick.
    const filter = page.getByLabel('Filter op plaats')
    const tickBox = async (i: number) => {
      const name = `Buurtschap ${String(i).padStart(3, '0')}`
      await filter.fill(name)
      return page.getByRole('checkbox', { name: `Selecteer ${name}` })
    }
    const tick = async (i: number) => (await tickBox(i)).check()
    for (let i = 0; i < 24; i++) await tick(i)
    await page.getByRole('button', { name: 'Zoek online (24 aangevinkt)' }).click()
    await panel.getByRole('button', { name: 'Versturen (24)' }).click()
    await panel.getByRole('button', { name: /^Toepassen/ }).waitFor()
    expect(await panel.locator('[data-part="confirm"]').count()).toBe(0)
    await panel.getByRole('button', { name: 'Sluiten' }).click()
    await tick(24)
    await page.getByRole('button', { name: 'Zoek online (25 aangevinkt)' }).click()
    await panel.getByRole('button', { name: 'Versturen (25)' }).click()
    await panel.getByRole('button', { name: 'Ja, 25 plaatsnamen versturen' }).waitFor()
    await panel.getByRole('button', { name: 'Annuleren' }).click()

    // Over 200: nothing can be sent.
    await seedTree(page, Array.from({ length: 176 }, (_, i) => place(`q${i}`, `Gehucht ${i}`)))
    for (let i = 0; i < 25; i++) await (await tickBox(i)).uncheck()
    await filter.fill('')
    await page.getByRole('button', { name: 'Zoek online (202 zonder coördinaten)' }).click()
    await panel.getByText('Te veel plaatsen: maximaal 200 per keer. Verklein de selectie of het filter.').waitFor()
    expect(await panel.getByRole('button', { name: 'Versturen (202)' }).isDisabled()).toBe(true)
    await close()
  })

  it('parks the offline bulk view while it is open and brings the bulk view back when it closes', async () => {
    const { page, close } = await openPlaceManager(session, 'Familie Terug', [place('ede', 'Ede'), place('weg', 'Gehucht Nergenshuizen'), place('weg2', 'Buurtschap Nergens')])
    const sent = await standInGeocoder(page)
    await page.getByRole('button', { name: 'Coördinaten zoeken' }).click()
    const bulk = page.locator('[data-part="geo-bulk"]')
    await bulk.getByRole('button', { name: 'Alles online zoeken' }).click()
    await bulk.waitFor({ state: 'detached' })
    await expect.poll(() => lines(page, 'queries')).toEqual(['Gehucht Nergenshuizen', 'Buurtschap Nergens'])
    await panelOf(page).getByRole('button', { name: 'Annuleren' }).click()
    await bulk.getByText('Niet gevonden (2)').waitFor()
    expect(sent).toEqual([])
    await close()
  })
})
