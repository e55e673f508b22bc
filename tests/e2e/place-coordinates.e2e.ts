// The place manager's coordinate section as a person uses it: typing and pasting
// coordinates, the offline lookup of one place in the built-in gazetteer, taking a
// candidate, clearing, and undoing each step.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { undo } from './support/personCard'
import { openPlaceManager } from './support/placeManager'
import { useSession } from './support/session'
import { place, queryTree } from './support/treeData'

const session = useSession()

const stored = (page: Page, id: string) =>
  queryTree(page, 'SELECT latitude, longitude, geo_source, parent_id FROM places WHERE id = ?', [id]).then((rows) => rows[0])

describe('the coordinates of a place', () => {
  it('are typed, pasted, looked up offline, taken, cleared and undone', async () => {
    const { page, close } = await openPlaceManager(session, 'Familie Kaartman', [place('ede', 'Ede'), place('ams', 'Amsterdam')])

    const list = page.getByRole('list', { name: 'Plaatsen' })
    await list.getByRole('button').filter({ hasText: /^Ede/ }).click()
    const section = page.locator('[data-part="place-coordinates"]')
    const latitude = section.getByPlaceholder('Breedtegraad')
    const longitude = section.getByPlaceholder('Lengtegraad')
    await section.getByText('Bron: geen coördinaten').waitFor()

    // Out of range: the message, and nothing stored.
    await latitude.fill('95')
    await longitude.fill('5')
    await latitude.press('Enter')
    await section.getByRole('alert').getByText('Ongeldige coördinaten', { exact: false }).waitFor()
    expect(await stored(page, 'ede')).toMatchObject({ latitude: null })

    // A pasted pair fills both fields; Enter stores it as typed by hand.
    await longitude.fill('')
    await latitude.fill('52,04 5,67')
    await expect.poll(() => Promise.all([latitude.inputValue(), longitude.inputValue()])).toEqual(['52.04', '5.67'])
    await longitude.press('Enter')
    await section.getByText('Bron: handmatig').waitFor()
    expect(await stored(page, 'ede')).toEqual({ latitude: 52.04, longitude: 5.67, geo_source: 'manual', parent_id: null })
    const find = section.getByRole('button', { name: 'Zoek coördinaten (offline)' })
    expect(await find.isDisabled()).toBe(true)
    expect(await section.getByRole('button', { name: 'Zoek online' }).isDisabled()).toBe(true)
    expect(await section.getByTitle('Handmatige coördinaten worden niet automatisch overschreven; wis ze eerst.').count()).toBe(2)

    // Clearing removes even manual values, in one undoable step.
    await section.getByRole('button', { name: 'Coördinaten wissen' }).click()
    await section.getByText('Bron: geen coördinaten').waitFor()
    expect(await latitude.inputValue()).toBe('')
    await undo(page)
    await section.getByText('Bron: handmatig').waitFor()
    await section.getByRole('button', { name: 'Coördinaten wissen' }).click()
    await section.getByText('Bron: geen coördinaten').waitFor()

    // The gazetteer's candidates: the Dutch Ede is taken and hung under a new "Nederland".
    await find.click()
    const single = section.locator('[data-part="geo-single"]')
    await single.getByText('Gevonden', { exact: true }).waitFor()
    await single.getByText('Gelderland, NL').waitFor()
    await single.getByText('Plaatsgegevens: GeoNames, geonames.org, licentie CC BY 4.0').waitFor()
    await single.getByRole('button', { name: 'Gebruik' }).first().click()
    await section.getByText('Bron: plaatsenlijst (offline)').waitFor()
    expect(await single.count()).toBe(0)
    const edeNow = await stored(page, 'ede')
    expect(edeNow).toMatchObject({ latitude: 52.03333, longitude: 5.65833, geo_source: 'gazetteer' })
    expect(await queryTree(page, 'SELECT name, type FROM places WHERE id = ?', [edeNow.parent_id])).toEqual([{ name: 'Nederland', type: 'country' }])
    await list.getByRole('button').filter({ hasText: /^Ede, Nederland/ }).waitFor()

    // One undo takes the coordinates and the new country place back.
    await undo(page)
    await section.getByText('Bron: geen coördinaten').waitFor()
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM places')).toEqual([{ n: 2 }])

    // A lookup belongs to the place it was asked for.
    await find.click()
    await section.locator('[data-part="geo-single"]').waitFor()
    await list.getByRole('button').filter({ hasText: /^Amsterdam/ }).click()
    expect(await section.locator('[data-part="geo-single"]').count()).toBe(0)
    await close()
  })
})

describe('the offline bulk view', () => {
  it('proposes the places without coordinates, keeps picks while one is filled in by hand, and stores the picks as one undoable step', async () => {
    const { page, close } = await openPlaceManager(session, 'Familie Bulkman', [
      place('ede', 'Ede'),
      place('hengelo', 'Hengelo'),
      place('ooh', 'Oosterhout (Noord-Brabant)'),
      place('nowhere', 'Gehucht Nergenshuizen'),
      place('delft', 'Delft'),
      ['UPDATE places SET latitude = 52.01, longitude = 4.36, geo_source = ? WHERE id = ?', ['manual', 'delft']],
    ])
    await page.getByRole('list', { name: 'Plaatsen' }).getByRole('button').filter({ hasText: /^Ede/ }).waitFor()
    await page.getByRole('button', { name: 'Coördinaten zoeken' }).click()
    const view = page.locator('[data-part="geo-bulk"]')
    await view.getByText('Plaatsen op de kaart zetten').waitFor()
    const groupRows = (status: string) => view.locator(`[data-group="${status}"] [data-part="bulk-row"] > span`).allTextContents()
    expect(await groupRows('ambiguous')).toEqual(['Hengelo'])
    expect(await groupRows('none')).toEqual(['Gehucht Nergenshuizen'])
    expect(await groupRows('exact')).toEqual(['Ede', 'Oosterhout (Noord-Brabant)'])
    const apply = view.getByRole('button', { name: /^Op de kaart zetten/ })
    expect(await apply.textContent()).toContain('(2)')

    // Pick the Gelderland Hengelo; take Oosterhout's pick away again.
    const choose = (path: string, context: string) => view.getByRole('button', { name: `Kandidaat voor ${path}: ${context}` })
    await choose('Hengelo', 'Hengelo (Gelderland, NL)').click()
    await choose('Oosterhout (Noord-Brabant)', 'Oosterhout (Noord-Brabant, NL)').click()
    expect(await choose('Oosterhout (Noord-Brabant)', 'Oosterhout (Noord-Brabant, NL)').getAttribute('aria-pressed')).toBe('false')
    expect(await apply.textContent()).toContain('(2)')

    // Filling one in by hand parks the view; back to the list, it is gone and the picks stay.
    await view.getByRole('button', { name: 'Zelf invullen' }).click()
    const section = page.locator('[data-part="place-coordinates"]')
    await section.getByPlaceholder('Breedtegraad').fill('52.2, 5.1')
    await section.getByPlaceholder('Lengtegraad').press('Enter')
    await section.getByText('Bron: handmatig').waitFor()
    await page.getByRole('button', { name: 'Terug naar de lijst' }).click()
    await view.waitFor()
    expect(await view.locator('[data-group="none"]').count()).toBe(0)
    expect(await choose('Hengelo', 'Hengelo (Gelderland, NL)').getAttribute('aria-pressed')).toBe('true')
    expect(await choose('Oosterhout (Noord-Brabant)', 'Oosterhout (Noord-Brabant, NL)').getAttribute('aria-pressed')).toBe('false')

    await apply.click()
    await view.waitFor({ state: 'detached' })
    expect(await queryTree(page, 'SELECT id, geo_source FROM places WHERE latitude IS NOT NULL ORDER BY id')).toEqual([
      { id: 'delft', geo_source: 'manual' },
      { id: 'ede', geo_source: 'gazetteer' },
      { id: 'hengelo', geo_source: 'gazetteer' },
      { id: 'nowhere', geo_source: 'manual' },
    ])
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM places WHERE name = 'Nederland' AND type = 'country'")).toEqual([{ n: 1 }])

    // One undo takes back both places and the country place.
    await undo(page)
    await expect.poll(() => queryTree(page, "SELECT id FROM places WHERE geo_source = 'gazetteer' OR type = 'country'")).toEqual([])
    expect(await stored(page, 'nowhere')).toMatchObject({ geo_source: 'manual' })
    await close()
  })
})
