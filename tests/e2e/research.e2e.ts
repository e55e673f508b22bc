// The research assistant as a person meets it on the card: clues found by the rules,
// judged by the AI after the payload preview, and accepted from the research tab — the
// witness linked as father in one change that one undo takes back. The AI menu opens
// the same panel for the whole tree.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { selectPerson, undo } from './support/personCard'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { researchRows as rows } from './support/researchTree'
import { queryTree, seedTree } from './support/treeData'

const session = useSession()

const verdict = { verdict: 'likely', confidence: 0.8, explanation: 'Jan Visser is als vader bekend.', evidence: ['vader van Klaas'] }

describe('the research assistant', () => {
  it('judges the clues of a person after the preview and accepts them from the card', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, toolAnswer(verdict))
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, rows)
    await selectPerson(page, 'klaas')
    // Without AI the card has no research tab.
    expect(await page.getByRole('tab', { name: 'Onderzoek' }).count()).toBe(0)
    await switchAiOn(page)
    await page.getByRole('tab', { name: 'Onderzoek' }).click()

    const tab = page.locator('[data-tour=person-card] [data-panel=research]')
    await tab.getByText('Kandidaten (2)').waitFor()
    expect(await tab.locator('[data-testid=research-candidate]').allInnerTexts()).toEqual([
      expect.stringMatching(/Getuige is familie\s+regels 80%\s+Getuige Jan Visser is de vader van Klaas Visser\s+gekoppeld bij Doop zonder relatie; is de vader · gebeurtenis 1830/i),
      expect.stringMatching(/Tegenstrijdige datums\s+regels 70%\s+Tegenstrijdige datums bij Klaas Visser\s+Geboorte twee keer: 1830 en 1831/i),
    ])
    await tab.getByRole('button', { name: '2 beoordelen met AI' }).click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.waitFor()
    expect(await preview.locator('[data-preview-payload]').textContent()).toContain('Klaas Visser')
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await page.getByText('2 kandidaten beoordeeld').first().waitFor()
    expect(sent).toHaveLength(2)

    await tab.getByText('Kandidaten (0)').waitFor()
    const proposals = tab.locator('[data-testid=research-proposal]')
    await expect.poll(() => proposals.count()).toBe(2)
    await screenshot(page, 'research-card-tab.png')
    const link = proposals.filter({ hasText: 'Getuige is familie' })
    expect(await link.innerText()).toMatch(/80% zeker\s+waarschijnlijk\s+Open\s+Getuige Jan Visser is de vader van Klaas Visser\s+Jan Visser is als vader bekend\.\s+vader van Klaas/)
    await link.getByRole('button', { name: 'Accepteren' }).click()
    await expect.poll(() => queryTree(page, "SELECT relation_text FROM fact_participants WHERE id = 'w1'")).toEqual([{ relation_text: 'vader' }])
    await proposals.filter({ hasText: 'Tegenstrijdige datums' }).getByRole('button', { name: 'Op de lijst Uit te zoeken zetten' }).click()
    await expect.poll(() => queryTree(page, 'SELECT person_id, text FROM todos')).toEqual([{ person_id: 'klaas', text: 'Jan Visser is als vader bekend.' }])
    // Decided proposals leave the list until "Include decided" is on.
    await expect.poll(() => proposals.count()).toBe(0)
    await tab.getByTestId('research-include-decided').check()
    await expect.poll(() => proposals.count()).toBe(2)

    await undo(page)
    await undo(page)
    await expect.poll(() => queryTree(page, "SELECT relation_text FROM fact_participants WHERE id = 'w1'")).toEqual([{ relation_text: null }])
    expect(await queryTree(page, 'SELECT status FROM ai_proposals ORDER BY status')).toEqual([{ status: 'open' }, { status: 'open' }])

    // The AI menu opens the panel for the whole tree.
    await page.getByRole('button', { name: 'AI', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Onderzoeksassistent' }).click()
    await page.locator('.dv-tab', { hasText: 'Onderzoeksassistent' }).waitFor()
    // It joins the card's group, so the card (and its research tab) steps aside.
    const dock = page.locator('[data-panel=research]')
    await expect.poll(() => dock.count()).toBe(1)
    expect(await page.locator('[data-tour=person-card]').count()).toBe(0)
    await expect.poll(() => dock.locator('[data-testid=research-proposal]').count()).toBe(2)
    expect(await dock.getByText('Kandidaten (0)').count()).toBe(1)
    await context.close()
  })
})
