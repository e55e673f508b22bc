// Searching the online archives from the person card: nothing is sent before Search, a
// protected person is never filled in, a record taken over becomes proposals, and each
// accepted part is one undoable change. The archive is answered by the test itself in
// place of the back end's archive command.
import type { Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { baptismSearch, baptismShow } from '@/archives/testing/archiveAnswers'
import { openCard, undo } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { everyTable, person, place, queryTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const datedFact = (id: string, ownerId: string, type: string, date1: string, placeId: string | null = null): Statement => [
  'INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)',
  [id, 'person', ownerId, type, 'exact', date1, placeId, stamp, stamp],
]

const rows: Statement[] = [
  place('lwd', 'Leeuwarden'),
  ...person('jan', 'Jan', 'Visser'),
  datedFact('jan-birth', 'jan', 'BIRT', '1849-03-05', 'lwd'),
  datedFact('jan-death', 'jan', 'DEAT', '1920-11-02'),
  ...person('anna', 'Anna', 'Visser'),
  datedFact('anna-birth', 'anna', 'BIRT', '1990-06-01'),
]

type Answer = { status: number; body: string } | { error: string }

/** Answers the archive command per path and records every request; opener calls are recorded too. */
async function standInArchive(page: Page, answers: Partial<Record<string, Answer>>) {
  const sent: { path: string; query: [string, string][] }[] = []
  const opened: string[] = []
  await page.route(
    (url) => url.pathname.endsWith('/ipc/archive_get'),
    async (route: Route) => {
      const { request } = JSON.parse(route.request().postData() ?? '{}')
      sent.push(request)
      const answer = answers[request.path]
      if (!answer || 'error' in answer) await route.fulfill({ status: 500, contentType: 'text/plain', body: answer?.error ?? 'network: no stand-in' })
      else await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ ...answer, cached: false }) })
    },
  )
  await page.route(
    (url) => url.pathname.endsWith(`/ipc/${encodeURIComponent('plugin:opener|open_url')}`),
    async (route: Route) => {
      opened.push(JSON.parse(route.request().postData() ?? '{}').url)
      await route.fulfill({ status: 200, contentType: 'application/json', body: 'null' })
    },
  )
  return { sent, opened }
}

const goodArchive = {
  '/1.1/records/search.json': { status: 200, body: JSON.stringify(baptismSearch) },
  '/1.1/records/show.json': { status: 200, body: JSON.stringify(baptismShow) },
}

async function openDialog(page: Page, name: string) {
  await page.locator('[data-archive-button]').click()
  const dialog = page.getByRole('dialog', { name: `Zoek in archieven: ${name}` })
  await dialog.waitFor()
  return dialog
}

const toasts = (page: Page) => page.getByRole('region', { name: /^Notifications/ })

const tablesWithoutProvenance = async (page: Page) => ({ ...(await everyTable(page)), ai_provenance: [] })

describe('the archive dialog', () => {
  it('searches only on request, takes a record over as proposals and lands each accepted part as one undoable change', async () => {
    const { page, close } = await openCard(session, 'Familie Visser', rows, 'jan', 'Persoon')
    const { sent, opened } = await standInArchive(page, goodArchive)
    const dialog = await openDialog(page, 'Jan Visser')
    await expect.poll(() => dialog.getByLabel('Naam').inputValue()).toBe('Jan Visser')
    expect(await dialog.getByLabel('Vanaf jaar').inputValue()).toBe('1849')
    expect(await dialog.getByLabel('Tot jaar').inputValue()).toBe('1920')
    expect(await dialog.getByLabel('Plaats').inputValue()).toBe('')
    expect(await dialog.getByLabel('Plaats').getAttribute('placeholder')).toBe('Leeuwarden')
    expect(sent).toEqual([])

    await dialog.getByLabel('Tot jaar').fill('0')
    await dialog.getByRole('button', { name: 'Zoeken', exact: true }).click()
    const result = dialog.locator('[data-archive-result]')
    await result.first().waitFor()
    expect(sent).toEqual([
      {
        path: '/1.1/records/search.json',
        query: [
          ['name', 'Jan Visser 1849'],
          ['number_show', '20'],
          ['start', '0'],
          ['lang', 'nl'],
        ],
      },
    ])
    expect(await dialog.getByRole('status').innerText()).toBe('1 resultaten')
    const shown = await result.innerText()
    for (const text of ['Doop', '07-03-1849', 'Leeuwarden', 'Historisch Centrum Leeuwarden', 'Jan Visser (Dopeling); Anna de Vries (Getuige); Pieter Visser (Vader)']) {
      expect(shown).toContain(text)
    }
    await dialog.getByRole('button', { name: 'Openen in browser' }).click()
    await dialog.getByRole('button', { name: 'Zoek in WieWasWie' }).click()
    await expect.poll(() => opened).toEqual(['https://www.openarchieven.nl/frl:a1b2', 'https://www.wiewaswie.nl/nl/zoeken/?q=Jan+Visser'])

    await dialog.getByRole('button', { name: 'Overnemen als bron' }).click()
    await toasts(page).getByText('Voorstellen gemaakt; accepteer hieronder elk deel.').waitFor()
    // The status bar names the last change, so every view has heard of the new proposals.
    await page.getByTestId('status-row').getByText('Voorstellen gemaakt;', { exact: false }).waitFor()
    expect(sent[1]).toEqual({ path: '/1.1/records/show.json', query: [['archive', 'frl'], ['identifier', 'a1b2'], ['lang', 'nl']] })
    const parts = dialog.locator('[data-archive-part]')
    await expect.poll(() => parts.allInnerTexts()).toEqual([
      expect.stringContaining('Getuige Anna de Vries bij doop'),
      expect.stringContaining('Nieuw feit: doop'),
      expect.stringContaining('Bron met bronvermelding'),
    ])
    await screenshot(page, 'archive-dialog.png')

    await dialog.getByRole('button', { name: 'Overnemen als bron' }).click()
    await toasts(page).getByText('Voor deze akte zijn er al voorstellen.').waitFor()
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM ai_proposals WHERE kind = 'archive'")).toEqual([{ n: 3 }])

    // Source first, then the fact, then its witness: each one change that one undo takes back.
    for (const [badge, remaining] of [
      ['Bron met bronvermelding', 2],
      ['Nieuw feit: doop', 1],
      ['Getuige Anna de Vries', 0],
    ] as const) {
      const before = await tablesWithoutProvenance(page)
      await parts.filter({ hasText: badge }).getByRole('button', { name: 'Accepteren' }).click()
      await expect.poll(() => parts.count()).toBe(remaining)
      await page.keyboard.press('Escape')
      await dialog.waitFor({ state: 'hidden' })
      await undo(page)
      await expect.poll(() => tablesWithoutProvenance(page)).toEqual(before)
      await openDialog(page, 'Jan Visser')
      await parts.filter({ hasText: badge }).getByRole('button', { name: 'Accepteren' }).click()
      await expect.poll(() => parts.count()).toBe(remaining)
    }
    expect(await queryTree(page, "SELECT type, date1, place_id FROM facts WHERE owner_id = 'jan' AND type = 'BAPM'")).toEqual([
      { type: 'BAPM', date1: '1849-03-07', place_id: 'lwd' },
    ])
    expect(await queryTree(page, 'SELECT name_text, role FROM fact_participants')).toEqual([{ name_text: 'Anna de Vries', role: 'witness' }])
    expect(await queryTree(page, 'SELECT target_type FROM citations ORDER BY target_type')).toEqual([{ target_type: 'fact' }, { target_type: 'person' }])
    await close()
  })

  it('fills nothing in for a protected person and shows failures in the dialog, keeping earlier results', async () => {
    const { page, close } = await openCard(session, 'Familie Visser beschermd', rows, 'anna', 'Persoon')
    const answers: Partial<Record<string, Answer>> = { ...goodArchive }
    const { sent } = await standInArchive(page, answers)
    const dialog = await openDialog(page, 'Anna Visser')
    await dialog.getByText('Deze persoon is levend of beschermd', { exact: false }).waitFor()
    await expect.poll(() => dialog.getByLabel('Plaats').getAttribute('placeholder')).toBe('')
    for (const label of ['Naam', 'Vanaf jaar', 'Tot jaar']) expect(await dialog.getByLabel(label).inputValue()).toBe('')
    const search = dialog.getByRole('button', { name: 'Zoeken', exact: true })
    expect(await search.isDisabled()).toBe(true)
    expect(await dialog.getByRole('button', { name: 'Zoek in WieWasWie' }).isDisabled()).toBe(true)
    await screenshot(page, 'archive-dialog-protected.png')

    await dialog.getByLabel('Naam').fill('Anna  & Visser')
    await search.click()
    await dialog.locator('[data-archive-result]').first().waitFor()
    expect(sent[0].query[0]).toEqual(['name', 'Anna Visser'])

    for (const [answer, message] of [
      [{ status: 429, body: '' }, 'Het archief vraagt ons rustiger aan te doen'],
      [{ status: 200, body: '<html><b>Onderhoud</b></html>' }, 'Het archief gaf een antwoord dat de app niet begrijpt'],
      [{ error: 'timeout: no answer within 20 s' }, 'Het archief antwoordde niet op tijd.'],
    ] as const) {
      answers['/1.1/records/search.json'] = answer
      await search.click()
      await expect.poll(() => dialog.getByRole('alert').innerText()).toContain(message)
      expect(await dialog.locator('[data-archive-result]').count()).toBe(1)
    }
    await close()
  })

  it('shows markup in an answer as text', async () => {
    const { page, close } = await openCard(session, 'Familie Visser opmaak', rows, 'jan', 'Persoon')
    const hostile = { response: { number_found: 1, docs: [{ identifier: 'x', eventtype: '<img src=x onerror="window.hacked=1">', personname: '<b>Jan</b>' }] } }
    await standInArchive(page, { '/1.1/records/search.json': { status: 200, body: JSON.stringify(hostile) } })
    const dialog = await openDialog(page, 'Jan Visser')
    await dialog.getByRole('button', { name: 'Zoeken', exact: true }).click()
    const result = dialog.locator('[data-archive-result]')
    await result.waitFor()
    const shown = await result.innerText()
    expect(shown).toContain('<img src=x onerror="window.hacked=1">')
    expect(shown).toContain('<b>Jan</b>')
    expect(await result.locator('img').count()).toBe(0)
    expect(await page.evaluate(() => (window as any).hacked)).toBeUndefined()
    await close()
  })
})
