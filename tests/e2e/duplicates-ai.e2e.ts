// The AI judging duplicates as a person meets it: the judge button sends the pair after
// the payload preview, the verdict shows under the pair, and merging from the verdict
// accepts its proposal; one undo brings back both persons and the open proposal, and a
// merge with the sides swapped stores the proposal as edited.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const dated = (id: string, owner: string, type: string, date1: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, ?)",
  [id, owner, type, date1, stamp, stamp],
]

async function menu(page: Page, menuName: string, item: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: menuName, exact: true }).click()
  await page.getByRole('menuitem', { name: item }).click()
}

const verdict = { verdict: 'same', confidence: 0.9, explanation: 'Zelfde naam en geboortedatum.', decisiveFacts: ['geboren 1-3-1850'] }

describe('AI verdicts in the duplicates panel', () => {
  it('judges a pair after the preview, shows the verdict and merges from it with one undo', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, toolAnswer(verdict))
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('j1', 'Jan', 'Visser'),
      ...person('j2', 'Jan', 'Visser'),
      dated('bj1', 'j1', 'BIRT', '1850-03-01'),
      dated('bj2', 'j2', 'BIRT', '1850-03-01'),
      dated('dj2', 'j2', 'DEAT', '1920-06-12'),
    ])
    await switchAiOn(page)

    await menu(page, 'Extra', 'Dubbelen')
    await page.getByText('1 mogelijke dubbele').waitFor()
    await page.locator('[data-panel=duplicates]').getByRole('button', { name: 'Beoordeel top 10 met AI' }).click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.waitFor()
    expect(await preview.locator('[data-preview-payload]').textContent()).toContain('Jan Visser')
    await preview.getByRole('button', { name: 'Versturen' }).click()

    const line = page.locator('[data-panel=duplicates] [data-testid=ai-verdict]')
    await line.waitFor()
    expect(await line.innerText()).toMatch(/AI: zelfde persoon · 90% zeker\s+Zelfde naam en geboortedatum\./)
    await page.getByText('1 paren beoordeeld. Zie de voorstellen.').waitFor()
    expect(sent).toHaveLength(1)
    await screenshot(page, 'duplicates-ai-verdict.png')

    // j2 has more facts, so the proposal keeps j2.
    await page.locator('[data-panel=duplicates] li').getByRole('button', { name: 'Vergelijken' }).click()
    const dialog = page.getByRole('dialog', { name: 'Samenvoegen: Jan Visser' })
    await dialog.getByRole('button', { name: 'Samenvoegen' }).click()
    await page.getByText('Personen samengevoegd').first().waitFor()
    expect(await queryTree(page, 'SELECT id FROM persons')).toEqual([{ id: 'j2' }])
    expect(await queryTree(page, 'SELECT status FROM ai_proposals')).toEqual([{ status: 'accepted' }])
    expect((await queryTree(page, 'SELECT COUNT(*) AS n FROM ai_provenance'))[0].n).toBeGreaterThan(0)

    await menu(page, 'Bewerken', /^Ongedaan maken/)
    await expect.poll(async () => queryTree(page, 'SELECT id FROM persons ORDER BY id')).toEqual([{ id: 'j1' }, { id: 'j2' }])
    expect(await queryTree(page, 'SELECT status, decided_at FROM ai_proposals')).toEqual([{ status: 'open', decided_at: null }])

    // Swapped sides are an edit of the proposal: stored as the user merged.
    await page.getByRole('button', { name: 'Opnieuw zoeken' }).click()
    await page.locator('[data-panel=duplicates] li').getByRole('button', { name: 'Vergelijken' }).click()
    await dialog.getByRole('button', { name: 'Wissel' }).click()
    await dialog.getByRole('button', { name: 'Samenvoegen' }).click()
    await expect.poll(async () => queryTree(page, 'SELECT id FROM persons')).toEqual([{ id: 'j1' }])
    const [edited] = await queryTree(page, 'SELECT status, payload_json FROM ai_proposals')
    expect(edited.status).toBe('edited')
    expect(JSON.parse(String(edited.payload_json))).toMatchObject({ keepId: 'j1', dropId: 'j2', action: 'merge' })
    await context.close()
  })
})
