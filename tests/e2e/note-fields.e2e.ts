// Note fields as a person meets them in the proposals panel: the notes of the free
// persons scanned after the payload preview, each proposal accepted on its own and taken
// back by one undo, and the surest ones accepted together into a branch of their own,
// which is refused off the main line and while the hub has changes waiting, and which
// is thrown away or merged.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { datedFact } from './support/datedRows'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage } from './support/page'
import { errorToast, selectPerson, undo } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { everyTable, person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()
const stamp = '2026-01-01T00:00:00Z'

const note = (id: string, targetType: string, targetId: string, text: string): Statement => [
  'INSERT INTO notes (id, target_type, target_id, text, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)',
  [id, targetType, targetId, text, stamp, stamp],
]

// Jan died long ago; his great-granddaughter Anna is alive and protected.
const rows: Statement[] = [
  ['INSERT INTO places (id, name) VALUES (?, ?)', ['zwolle', 'Zwolle']],
  ...person('jan', 'Jan', 'Visser'),
  datedFact('jan-birt', 'person', 'jan', 'BIRT', '1820-04-02'),
  datedFact('jan-deat', 'person', 'jan', 'DEAT', '1890-11-30'),
  datedFact('jan-bapm', 'person', 'jan', 'BAPM', '1820-04-09'),
  ...person('anna', 'Anna', 'Zwart'),
  datedFact('anna-birt', 'person', 'anna', 'BIRT', '1990-05-17', { placeId: 'zwolle' }),
  note('n-jan', 'person', 'jan', 'Hij was timmerman te Leiden. Zijn achterkleindochter Anna Zwart, geboren 17 mei 1990 te Zwolle, bewaart zijn gereedschap.'),
  note('n-bapm', 'fact', 'jan-bapm', 'Getuigen waren Klaas Visser en Grietje Bakker.'),
  note('n-anna', 'person', 'anna', 'Anna werkt als verpleegster in Zwolle sinds 2015.'),
  ['INSERT INTO groups (id, name, created_at) VALUES (?, ?, ?)', ['g-anna', 'Nazaten', stamp]],
  ['INSERT INTO group_members (group_id, person_id) VALUES (?, ?)', ['g-anna', 'anna']],
]

// Notes are numbered in the request by their target: Jan's own note first, then his baptism's.
const answer = toolAnswer({
  proposals: [
    { note: 1, fragment: 'timmerman', targetField: 'occupation', value: 'timmerman', confidence: 0.9 },
    { note: 1, fragment: 'te Leiden', targetField: 'residence', value: 'Leiden', confidence: 0.85 },
    { note: 2, fragment: 'Klaas Visser', targetField: 'witness', value: 'Klaas Visser', confidence: 0.6 },
  ],
})

async function openProposals(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'AI', exact: true }).click()
  await page.getByRole('menuitem', { name: 'AI-voorstellen' }).click()
}

describe('note-field proposals', () => {
  it('scans the notes of free persons, accepts each proposal undoably and the surest in a branch to discard or merge', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, answer)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, rows)
    await switchAiOn(page)
    await openProposals(page)

    const card = page.getByTestId('note-fields-card')
    const scope = card.getByTestId('note-fields-scope')
    await leaveNobodyCurrent(page)
    await expect.poll(() => scope.locator('option').allInnerTexts()).toEqual(['Hele stamboom', 'Groep: Nazaten'])
    await selectPerson(page, 'jan')
    await expect.poll(() => scope.locator('option').allInnerTexts()).toEqual(['Hele stamboom', 'Gekozen persoon', 'Groep: Nazaten'])

    // A group of protected persons only: nothing to send, so no preview and no request.
    await scope.selectOption({ label: 'Groep: Nazaten' })
    await card.getByRole('button', { name: 'Notities scannen' }).click()
    await page.getByText('0 voorstellen gemaakt. Zie de lijst.').first().waitFor()
    expect(await card.getByTestId('note-fields-last-scan').innerText()).toBe('0 notities gelezen, 1 van levende personen overgeslagen, 0 onbruikbare voorstellen genegeerd.')
    expect(sent).toHaveLength(0)

    await scope.selectOption({ label: 'Hele stamboom' })
    await card.getByRole('button', { name: 'Notities scannen' }).click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.waitFor()
    expect(await preview.locator('[data-preview-payload]').textContent()).toContain('timmerman te Leiden')
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await page.getByText('3 voorstellen gemaakt. Zie de lijst.').first().waitFor()
    expect(await card.getByTestId('note-fields-last-scan').innerText()).toBe('2 notities gelezen, 1 van levende personen overgeslagen, 0 onbruikbare voorstellen genegeerd.')

    // Nothing of Anna leaves: her own note stays home, and in Jan's note her name, birth date and birthplace are pseudonyms.
    expect(sent).toHaveLength(1)
    const request = JSON.stringify(sent[0])
    for (const hers of ['Anna', 'Zwart', 'verpleegster', 'Zwolle', '1990', '05-17']) expect(request).not.toContain(hers)
    expect(request).toContain('Persoon A, geboren Datum A te Plaats A,')

    const counts = card.getByTestId('note-fields-counts')
    await expect.poll(() => counts.innerText()).toMatch(/Religie: 0\/0\s+Religieuze gebeurtenis: 0\/0\s+Beroep: 1\/1\s+Woonplaats: 1\/1\s+Bron: 0\/0\s+Getuige: 0\/1/)
    expect(await card.getByRole('button', { name: '2 voorstellen accepteren in een branch' }).isEnabled()).toBe(true)
    await card.getByTestId('note-fields-threshold').fill('50')
    await card.getByTestId('note-fields-threshold').blur()
    await card.getByRole('button', { name: '3 voorstellen accepteren in een branch' }).waitFor()
    await card.getByTestId('note-fields-threshold').fill('80')
    await card.getByTestId('note-fields-threshold').blur()
    await card.getByRole('button', { name: '2 voorstellen accepteren in een branch' }).waitFor()

    const panel = page.locator('[data-panel=proposals]')
    const entries = panel.locator('[data-proposal]')
    await expect.poll(() => entries.count()).toBe(3)
    expect(await entries.filter({ hasText: 'Beroep' }).innerText()).toMatch(/Notitie → veld\s+90% zeker\s+Open\s+Beroep: timmerman\s+“timmerman”/)
    await screenshot(page, 'note-fields-card.png')

    // Each proposal on its own: applied, and one undo gives back the tree as it was
    // (the provenance of the undone changes is a log, like the changes themselves).
    const tables = async () => {
      const { ai_provenance: _log, ...rest } = await everyTable(page)
      return rest
    }
    const applied: [string, string, unknown[]][] = [
      ['Beroep', "SELECT type, description FROM facts WHERE type = 'OCCU'", [{ type: 'OCCU', description: 'timmerman' }]],
      ['Woonplaats', "SELECT type, description FROM facts WHERE type = 'RESI'", [{ type: 'RESI', description: 'Leiden' }]],
      ['Getuige', "SELECT fact_id, name_text, role FROM fact_participants", [{ fact_id: 'jan-bapm', name_text: 'Klaas Visser', role: 'witness' }]],
    ]
    for (const [label, sql, expected] of applied) {
      const before = await tables()
      await entries.filter({ hasText: label }).getByRole('button', { name: 'Accepteren' }).click()
      await expect.poll(() => queryTree(page, sql)).toEqual(expected)
      expect(await queryTree(page, 'SELECT note_id, fragment_text FROM ai_note_marks')).toHaveLength(1)
      await undo(page)
      await expect.poll(() => queryTree(page, sql)).toEqual([])
      expect(await tables()).toEqual(before)
    }

    // The witness is kept; while the hub has not settled it, no branch may fork.
    await entries.filter({ hasText: 'Getuige' }).getByRole('button', { name: 'Accepteren' }).click()
    await expect.poll(() => queryTree(page, 'SELECT name_text FROM fact_participants')).toEqual([{ name_text: 'Klaas Visser' }])
    // Nor off the main line.
    const versions = (action: string) =>
      page.evaluate(async (action) => {
        const version = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('version')
        if (action === 'fork') await version.newBranch('Proef')
        else await version.goToBranch('main')
      }, action)
    await versions('fork')
    await card.getByRole('button', { name: '2 voorstellen accepteren in een branch' }).click()
    await page.getByText('Ga eerst terug naar de hoofdlijn: de branch splitst daarvan af.').first().waitFor()
    await versions('main')

    await seedTree(page, [["UPDATE changes SET sync_state = 'pending' WHERE undone = 0"]])
    await card.getByRole('button', { name: '2 voorstellen accepteren in een branch' }).click()
    await errorToast(page, 'synchronise with the hub first').waitFor()
    expect(await queryTree(page, "SELECT name FROM branches WHERE id <> 'main'")).toEqual([{ name: 'Proef' }])
    expect(await queryTree(page, "SELECT type FROM facts WHERE type IN ('OCCU', 'RESI')")).toEqual([])

    await seedTree(page, [["UPDATE changes SET sync_state = 'local'"]])
    await card.getByRole('button', { name: '2 voorstellen accepteren in een branch' }).click()
    await page.getByText('2 voorstellen geaccepteerd in een aparte branch').first().waitFor()
    const branch = card.getByTestId('note-fields-branch')
    await expect.poll(() => branch.innerText()).toMatch(/Branch "AI: notities → velden" is open \(2 voorstellen toegepast\)\./)
    expect(await queryTree(page, "SELECT type, description FROM facts WHERE type IN ('OCCU', 'RESI') ORDER BY type")).toEqual([
      { type: 'OCCU', description: 'timmerman' },
      { type: 'RESI', description: 'Leiden' },
    ])
    expect(await card.getByRole('button', { name: /voorstellen accepteren in een branch/ }).count()).toBe(0)
    await screenshot(page, 'note-fields-branch.png')

    // Throwing the branch away brings back the main line with the two proposals open.
    await branch.getByRole('button', { name: 'Branch weggooien' }).click()
    await expect.poll(() => branch.count()).toBe(0)
    expect(await queryTree(page, "SELECT type FROM facts WHERE type IN ('OCCU', 'RESI')")).toEqual([])
    await expect.poll(() => queryTree(page, "SELECT status FROM ai_proposals ORDER BY status")).toEqual([{ status: 'accepted' }, { status: 'open' }, { status: 'open' }])
    // Accepted again, the branch is merged through the merge dialog of the main line.
    await card.getByRole('button', { name: '2 voorstellen accepteren in een branch' }).click()
    await branch.getByRole('button', { name: 'Samenvoegen…' }).click()
    const merge = page.getByRole('dialog', { name: 'Branch "AI: notities → velden" samenvoegen' })
    await merge.locator('[data-action=merge]').click()
    // The dialog closes once the merge is written; the card may hide the branch earlier, while the main line comes back.
    await merge.waitFor({ state: 'hidden' })
    await expect.poll(() => branch.count()).toBe(0)
    expect(await queryTree(page, "SELECT value FROM meta WHERE key = 'active_branch'")).toEqual([{ value: 'main' }])
    expect(await queryTree(page, "SELECT type, description FROM facts WHERE type IN ('OCCU', 'RESI') ORDER BY type")).toEqual([
      { type: 'OCCU', description: 'timmerman' },
      { type: 'RESI', description: 'Leiden' },
    ])
    await context.close()
  })

  it('shows the progress of a scan and stops it after the request under way, keeping its proposals', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, answer)
    // The first request waits until the test lets it through.
    let release = () => {}
    const held = new Promise<void>((resolve) => (release = resolve))
    await page.route(
      (url) => url.pathname.endsWith('/ipc/ai_http'),
      async (route) => {
        await held
        await route.fallback()
      },
    )
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Bakker')
    await page.locator('.dockview-theme-verdalin').waitFor()
    // Thirteen notes make two requests: a request holds twelve at most.
    const more = Array.from({ length: 12 }, (_, i) => note(`n-more-${String(i).padStart(2, '0')}`, 'person', 'jan', `Nog een notitie over Jan, nummer ${i}.`))
    await seedTree(page, [...rows, ...more])
    await switchAiOn(page)
    await openProposals(page)

    const card = page.getByTestId('note-fields-card')
    await card.getByRole('button', { name: 'Notities scannen' }).click()
    await page.getByRole('dialog', { name: 'Dit wordt verstuurd' }).getByRole('button', { name: 'Versturen' }).click()
    await card.getByRole('status').getByText('Verzoek 0 van 2').waitFor()
    await card.getByRole('button', { name: 'Annuleren' }).click()
    release()
    await page.getByText('Scan geannuleerd; wat gedaan is, blijft. Scan opnieuw om verder te gaan.').first().waitFor()
    expect(sent).toHaveLength(1)
    await card.getByRole('button', { name: 'Notities scannen' }).waitFor()
    // The witness of the answer falls on a note of Jan himself in this request, so it is refused.
    expect(await card.getByTestId('note-fields-last-scan').innerText()).toBe('12 notities gelezen, 1 van levende personen overgeslagen, 1 onbruikbare voorstellen genegeerd.')
    expect(await queryTree(page, "SELECT payload_json ->> '$.targetField' AS field FROM ai_proposals ORDER BY field")).toEqual([{ field: 'occupation' }, { field: 'residence' }])
    await context.close()
  })
})
