// The map page of the settings window as a person uses it: the catalogue with its sizes, a
// download with its progress, a stopped and a failed download, and an own PMTiles file
// imported and removed again. The map service is answered by the test in place of the back
// end's download commands; the listing, import and removal are the back end's own.
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { mapPacks } from '../../scripts/map-resources/map-packs.mjs'
import { mapPackCatalogue } from '@/maps/files/packCatalogue'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'

const session = useSession()

const ipc = (command: string) => (url: URL) => url.pathname.endsWith(`/ipc/${command}`)
const json = (value: unknown) => ({ status: 200, contentType: 'application/json', body: JSON.stringify(value) })

/**
 * Downloads that end when the test says so, with the progress the test sets; a finished one
 * is listed as installed beside the back end's own files.
 */
async function standInMapService(page: Page) {
  const requested: Record<string, unknown>[] = []
  const running = new Map<string, { done: number; total: number; end: (failure: string | null) => void }>()
  const installed: { id: string; bytes: number }[] = []
  await page.route(ipc('map_download'), (route: Route) => {
    const args = JSON.parse(route.request().postData() ?? '{}')
    requested.push(args)
    running.set(args.id, {
      done: 0,
      total: 0,
      end: (failure) => {
        running.delete(args.id)
        if (failure === null) installed.push({ id: args.id, bytes: mapPackCatalogue.find((e) => e.id === args.id)!.bytes })
        void route.fulfill(failure === null ? json(null) : { status: 500, contentType: 'text/plain', body: failure })
      },
    })
  })
  await page.route(ipc('map_downloads'), (route: Route) => route.fulfill(json([...running].map(([id, { done, total }]) => ({ id, done, total })))))
  await page.route(ipc('map_download_cancel'), async (route: Route) => {
    running.get(JSON.parse(route.request().postData() ?? '{}').id)?.end('cancelled')
    await route.fulfill(json(null))
  })
  await page.route(ipc('map_files'), async (route: Route) => {
    const own = await (await route.fetch()).json()
    await route.fulfill(json({ ...own, packs: [...own.packs, ...installed].sort((a, b) => a.id.localeCompare(b.id)) }))
  })
  return { requested, running, installed }
}

async function openMapSettings(page: Page) {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Instellingen…' }).click()
  await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Kaart', exact: true }).click()
  return page.getByTestId('map-section')
}

const row = (page: Page, id: string) => page.locator(`[data-testid=map-section] [data-pack="${id}"]`)

describe('the map settings page', () => {
  it('lists the catalogue, downloads, stops and fails downloads, and imports and removes an own map file', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const service = await standInMapService(page)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Kaart')
    const section = await openMapSettings(page)
    await section.getByRole('heading', { name: 'Detailkaarten' }).waitFor()

    const rows = await section.locator('[data-pack]').evaluateAll((items) =>
      items.map((item) => [item.getAttribute('data-pack'), item.querySelector('span')?.textContent, item.querySelector('[data-part=size]')?.textContent]),
    )
    expect(rows).toEqual(
      [
        ['nl', 'Nederland'],
        ['be-lu', 'België en Luxemburg'],
        ['de', 'Duitsland'],
        ['fr', 'Frankrijk'],
        ['gb-ie', 'Verenigd Koninkrijk en Ierland'],
        ['dk', 'Denemarken'],
        ['id', 'Indonesië'],
        ['sr', 'Suriname'],
      ].map(([id, name]) => [id, name, '1 MB']),
    )
    expect(await section.locator('[data-part=used]').count()).toBe(0)

    // A download shows its share while it runs and the mark when it is in.
    await row(page, 'sr').getByRole('button', { name: 'Downloaden' }).click()
    await expect.poll(() => service.running.has('sr')).toBe(true)
    const sr = mapPackCatalogue.find((e) => e.id === 'sr')!
    expect(service.requested).toEqual([{ id: 'sr', url: `https://maps.verdalin.nl/maps/${sr.file}`, sha256: sr.sha256 }])
    await row(page, 'sr').locator('[data-part=percent]').getByText('0%').waitFor()
    Object.assign(service.running.get('sr')!, { done: sr.bytes / 2, total: sr.bytes })
    await row(page, 'sr').locator('[data-part=percent]').getByText('50%').waitFor()
    expect(await row(page, 'sr').getByRole('progressbar').getAttribute('aria-valuenow')).toBe('50')
    await screenshot(page, 'map-settings-downloading.png')
    service.running.get('sr')!.end(null)
    await row(page, 'sr').getByText('Geïnstalleerd').waitFor()
    await section.getByText('In gebruik op deze computer: 1 MB').waitFor()

    // Stopping leaves no failure; a damaged download says why under its row.
    await row(page, 'nl').getByRole('button', { name: 'Downloaden' }).click()
    await row(page, 'nl').getByRole('button', { name: 'Stoppen' }).click()
    await row(page, 'nl').getByRole('button', { name: 'Downloaden' }).waitFor()
    expect(await row(page, 'nl').locator('[data-part=failed]').count()).toBe(0)
    await row(page, 'de').getByRole('button', { name: 'Downloaden' }).click()
    await expect.poll(() => service.running.has('de')).toBe(true)
    service.running.get('de')!.end('map: the download is damaged (checksum differs)')
    await row(page, 'de').getByText('Mislukt: map: the download is damaged (checksum differs)').waitFor()

    // An own file: a cancelled dialog changes nothing; a chosen one is listed by its name and removed again.
    const [made] = mapPacks([{ id: 'oud', file: 'oud.pmtiles', bbox: [4, 51, 6, 53], maxzoom: 2 }])
    const file = join(session.backend.home, 'Oude kaart.pmtiles')
    writeFileSync(file, made!.bytes)
    await queueDialogAnswers(session.backend, [null])
    await section.getByRole('button', { name: 'Bestand kiezen…' }).click()
    await queueDialogAnswers(session.backend, [file])
    await section.getByRole('button', { name: 'Bestand kiezen…' }).click()
    const own = row(page, 'custom-oude-kaart')
    await own.getByText('oude-kaart', { exact: true }).waitFor()
    expect(await section.locator('[data-part=import-failed]').count()).toBe(0)
    await screenshot(page, 'map-settings.png')
    await own.getByRole('button', { name: 'Verwijderen' }).click()
    await own.waitFor({ state: 'detached' })
    expect(await row(page, 'sr').getByText('Geïnstalleerd').count()).toBe(1)
    await context.close()
  })

  it('offers an update for an installed copy of another size, and only for that one', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const service = await standInMapService(page)
    const byId = (id: string) => mapPackCatalogue.find((e) => e.id === id)!
    service.installed.push({ id: 'dk', bytes: byId('dk').bytes - 1 }, { id: 'id', bytes: byId('id').bytes })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Bijwerken')
    const section = await openMapSettings(page)
    await row(page, 'id').getByText('Geïnstalleerd').waitFor()
    expect(await row(page, 'id').getByRole('button', { name: 'Bijwerken' }).count()).toBe(0)
    await row(page, 'dk').getByRole('button', { name: 'Bijwerken' }).click()
    await expect.poll(() => service.requested.map((args) => args.id)).toEqual(['dk'])
    await row(page, 'dk').getByRole('button', { name: 'Stoppen' }).waitFor()
    await section.getByText('In gebruik op deze computer: 1 MB').waitFor()
    await context.close()
  })

  it('shows why a file that is no map file cannot be imported', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Geen Kaart')
    const section = await openMapSettings(page)
    const file = join(session.backend.home, 'notities.pmtiles')
    writeFileSync(file, 'geen kaart')
    await queueDialogAnswers(session.backend, [file])
    await section.getByRole('button', { name: 'Bestand kiezen…' }).click()
    await expect.poll(() => section.locator('[data-part=import-failed]').textContent()).toMatch(/^\s*Mislukt: \S/)
    expect(await section.locator('[data-pack^=custom-]').count()).toBe(0)
    await context.close()
  })
})
