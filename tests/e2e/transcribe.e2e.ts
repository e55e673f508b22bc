// Transcribing scans in the media viewer as a person meets it: the scan is shown in the
// preview before it goes, the transcript comes back as a draft that is saved as the
// file's note, and the saved transcript is turned into proposals that are accepted or
// rejected. A scan of a protected person asks first with its own warning, and a no sends
// nothing; the protected person's name, dates and places never leave.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { writeScan } from './support/scanImage'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, place, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const born = (id: string, owner: string, date1: string, placeId: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?, ?)",
  [id, owner, date1, placeId, stamp, stamp],
]

const transcript = {
  lines: [
    { text: 'Anno 1833 den 3 maart is geboren', uncertain: false },
    { text: 'Jan, zoon van Hendrik Visser, smid', uncertain: false },
    { text: 'peter Piet Jansen', uncertain: true },
  ],
}
const proposals = {
  proposals: [
    { fragment: 'smid', targetField: 'fact', person: 'P1', factType: 'OCCU', value: 'smid', confidence: 0.9 },
    { fragment: 'Anno 1833 den 3 maart', targetField: 'source', value: 'Geboorteregister Sneek 1833', confidence: 0.6 },
  ],
}
const isTranscription = (request: unknown) => JSON.stringify(request).includes('You transcribe a scan')

/** The text of a request without its image data, which is no text to search. */
const sentText = (request: unknown) => JSON.stringify(request, (key, value) => (key === 'data' ? '' : value))

async function attach(page: Page, paths: string[], target: { type: string; id: string }): Promise<void> {
  await page.evaluate(
    ([paths, target]) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('media').attach(paths, target),
    [paths, target] as const,
  )
}

describe('transcribing a scan', () => {
  it('transcribes a scan into a note after the preview, proposes fields from it, and asks first for a protected person', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, (request: unknown) => toolAnswer(isTranscription(request) ? transcript : proposals))
    const documents = join(session.backend.home, 'Documents')
    await createTreeFromStart(page, session.backend, documents, 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('jan', 'Jan', 'Visser'),
      ...person('piet', 'Piet', 'Jansen'),
      place('sneek', 'Sneek'),
      place('leeuwarden', 'Leeuwarden'),
      born('jan-b', 'jan', '1833-03-03', 'sneek'),
      born('piet-b', 'piet', '2001-06-17', 'leeuwarden'),
    ])
    await writeScan(page, join(documents, 'geboorte-jan.png'), 1000, 800, transcript.lines.map((line) => line.text))
    await writeScan(page, join(documents, 'piet.png'), 3000, 2000, ['Geboren Piet Jansen', '17 juni 2001 te Leeuwarden'])
    await attach(page, [join(documents, 'geboorte-jan.png')], { type: 'fact', id: 'jan-b' })
    await attach(page, [join(documents, 'piet.png')], { type: 'person', id: 'piet' })
    await writeScan(page, join(documents, 'register.png'), 3000, 2000, ['Register van geboorten 1833', 'Sneek, folio 12'])
    await attach(page, [join(documents, 'register.png')], { type: 'fact', id: 'jan-b' })
    await switchAiOn(page)

    await page.getByRole('button', { name: 'Venster', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Media', exact: true }).click()
    const list = page.locator('[data-tour=media-list]')
    const viewer = page.getByTestId('media-viewer')
    const openScan = async (name: string) => {
      if ((await viewer.count()) > 0) {
        await page.keyboard.press('Escape')
        await expect.poll(() => viewer.count()).toBe(0)
      }
      await list.getByRole('button', { name }).click()
      await viewer.getByRole('heading', { name }).waitFor()
    }
    await openScan('geboorte-jan.png')
    const panel = viewer.getByTestId('transcript-panel')
    await panel.getByText('De scan gaat als afbeelding naar de AI-aanbieder', { exact: false }).waitFor()

    // The scan goes as it is, one image, after the preview with the image warning.
    await panel.getByRole('button', { name: 'Transcriberen' }).click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.waitFor()
    await expect.poll(() => preview.getByRole('img').count()).toBe(1)
    await preview.getByText('De afbeelding hierboven gaat ongewijzigd naar de AI-aanbieder', { exact: false }).waitFor()
    expect(JSON.parse((await preview.locator('[data-preview-payload]').textContent())!)).toEqual({ file: { images: 1 } })
    await preview.getByRole('button', { name: 'Versturen' }).click()

    const draft = panel.getByTestId('transcript-draft')
    await draft.waitFor()
    expect(sent).toHaveLength(1)
    expect(sentText(sent[0])).toContain('"media_type":"image/png"')
    await expect.poll(() => draft.locator('li').allInnerTexts()).toEqual(['1\nAnno 1833 den 3 maart is geboren', '2\nJan, zoon van Hendrik Visser, smid', '3\npeter Piet Jansen'])
    expect(await draft.locator('li[data-uncertain]').getAttribute('title')).toBe('Onzekere regel')
    await draft.getByRole('button', { name: 'Opslaan als notitie' }).click()
    const saved = panel.getByTestId('transcript-saved')
    await saved.waitFor()
    await expect.poll(() => draft.count()).toBe(0)
    const [note] = await queryTree(page, "SELECT text FROM notes WHERE target_type = 'media' AND field = 'ai:transcript'")
    expect(String(note.text)).toMatch(/^Transcriptie door Claude Sonnet 5\.5 op \d+ \w+ \d{4}; hulpmiddel, geen bron\.[^\n]*\n\nAnno 1833 den 3 maart is geboren\nJan, zoon van Hendrik Visser, smid\npeter Piet Jansen \[\?\]$/)

    // The saved transcript becomes proposals; the protected godfather goes under a pseudonym.
    await saved.getByRole('button', { name: 'Voorstellen maken' }).click()
    await preview.waitFor()
    await preview.getByRole('button', { name: 'Versturen' }).click()
    const fields = panel.getByTestId('transcript-field')
    await expect.poll(() => fields.count()).toBe(2)
    expect(sent).toHaveLength(2)
    await expect.poll(() => fields.first().innerText()).toMatch(/Feit\s+90% zeker\s+Beroep, smid\s+“smid”/)
    await screenshot(viewer, 'transcript-panel.png')
    await fields.first().getByRole('button', { name: 'Accepteren' }).click()
    await expect.poll(() => fields.count()).toBe(1)
    expect(
      await queryTree(page, "SELECT f.description, n.text FROM facts f JOIN notes n ON n.target_type = 'fact' AND n.target_id = f.id WHERE f.owner_id = 'jan' AND f.type = 'OCCU'"),
    ).toEqual([{ description: 'smid', text: 'Uit transcriptie: "smid"' }])
    // The scan is linked to the new fact too, beside the birth it was attached to.
    expect(
      await queryTree(page, "SELECT COUNT(*) AS n FROM media_links l JOIN media m ON m.id = l.media_id WHERE m.original_name = 'geboorte-jan.png' AND l.target_type = 'fact'"),
    ).toEqual([{ n: 2 }])
    await fields.first().getByRole('button', { name: 'Afwijzen' }).click()
    await expect.poll(() => fields.count()).toBe(0)
    expect(await queryTree(page, "SELECT status FROM ai_proposals WHERE kind = 'transcriptField' ORDER BY confidence DESC")).toEqual([{ status: 'accepted' }, { status: 'rejected' }])

    // A correction by hand keeps the note's field, and so its AI mark.
    await saved.getByRole('button', { name: 'Verbeteren' }).click()
    await saved.getByRole('textbox', { name: 'Verbeteren' }).fill('Anno 1833 den 3 maart is geboren Jan')
    await saved.getByRole('button', { name: 'Verbetering opslaan' }).click()
    await expect.poll(() => saved.getByTestId('transcript-lines').innerText()).toBe('1\nAnno 1833 den 3 maart is geboren Jan')
    expect(await queryTree(page, "SELECT text FROM notes WHERE field = 'ai:transcript'")).toEqual([{ text: 'Anno 1833 den 3 maart is geboren Jan' }])

    // A large scan goes as two JPEG tiles; its draft is discarded and the saved note stays.
    await openScan('register.png')
    await panel.getByRole('button', { name: 'Transcriberen' }).click()
    await expect.poll(() => preview.getByRole('img').count()).toBe(2)
    expect(JSON.parse((await preview.locator('[data-preview-payload]').textContent())!)).toEqual({ file: { images: 2 } })
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await draft.waitFor()
    expect(sent).toHaveLength(3)
    expect(sentText(sent[2]).match(/"media_type":"image\/jpeg"/g)).toHaveLength(2)
    await draft.getByRole('button', { name: 'Weggooien' }).click()
    await expect.poll(() => draft.count()).toBe(0)
    expect(await queryTree(page, "SELECT status FROM ai_proposals WHERE kind = 'transcript' ORDER BY created_at")).toEqual([{ status: 'accepted' }, { status: 'rejected' }])

    // The protected person's scan: cut into two tiles, shown with its own warning even when
    // screenshots may go without a preview; a no sends nothing.
    await page.evaluate(() => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai').skipImagePreview = true))
    await openScan('piet.png')
    await panel.getByRole('button', { name: 'Transcriberen' }).click()
    await preview.waitFor()
    await expect.poll(() => preview.getByRole('img').count()).toBe(2)
    await preview.getByText('Let op: dit bestand hoort bij een levende of beschermde persoon.', { exact: false }).waitFor()
    await preview.getByRole('button', { name: 'Annuleren' }).click()
    await expect.poll(() => preview.count()).toBe(0)
    expect(sent).toHaveLength(3)
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM ai_proposals WHERE kind = 'transcript'")).toEqual([{ n: 2 }])

    // A transcript of a file linked only to a protected person has nowhere for proposals to go.
    const [{ id: pietScan }] = await queryTree<{ id: string }>(page, "SELECT id FROM media WHERE original_name = 'piet.png'")
    await seedTree(page, [
      [
        'INSERT INTO notes (id, target_type, target_id, field, text, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 0, ?, ?)',
        ['t-piet', 'media', pietScan, 'ai:transcript', 'Geboren Piet Jansen', stamp, stamp],
      ],
    ])
    await panel.getByRole('button', { name: 'Voorstellen maken' }).click()
    await page.getByText('Koppel het bestand eerst aan een overleden persoon of een gebeurtenis', { exact: false }).waitFor()
    expect(sent).toHaveLength(3)

    for (const secret of ['Piet', 'Jansen', '2001', 'Leeuwarden']) expect(sent.map(sentText).join('\n')).not.toContain(secret)
    await context.close()
  })
})
