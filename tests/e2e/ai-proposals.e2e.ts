// The AI proposals panel as a person meets it: the verdicts of a duplicate review show
// up as open proposals with their counts; accepting one applies it and one undo brings
// it back open, rejecting keeps the reason, setting aside makes a todo and leaves
// Accept and Reject, and accepting a merge verdict goes through the merge dialog. The
// research assistant's verdicts and a life story show up with their own bodies.
import { join } from 'node:path'
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { selectPerson } from './support/personCard'
import { researchRows } from './support/researchTree'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { bornTwins } from './support/duplicatePairs'
import { queryTree, seedTree } from './support/treeData'

const session = useSession()

/** The AI's verdict per pair, told apart by the name in the request. */
const verdicts: Record<string, object> = {
  Visser: { verdict: 'same', confidence: 0.9, explanation: 'Zelfde naam en geboortedatum.', decisiveFacts: ['geboren 1-3-1850'] },
  Bakker: { verdict: 'different', confidence: 0.8, explanation: 'Andere ouders.', decisiveFacts: ['vader Klaas tegen vader Gerrit'] },
  Smit: { verdict: 'unsure', confidence: 0.5, explanation: 'Te weinig gegevens.', decisiveFacts: [] },
}
const answerFor = (request: unknown) => {
  const text = JSON.stringify(request)
  return toolAnswer(Object.entries(verdicts).find(([surname]) => text.includes(surname))![1])
}

async function menu(page: Page, menuName: string, item: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: menuName, exact: true }).click()
  await page.getByRole('menuitem', { name: item }).click()
}

const statuses = (page: Page) => queryTree(page, "SELECT payload_json ->> '$.verdict' AS verdict, status, reject_reason FROM ai_proposals ORDER BY verdict")

describe('the AI proposals panel', () => {
  it('shows the proposals of a duplicate review and accepts, rejects and sets them aside', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, answerFor)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...bornTwins('j', 'Jan', 'Visser'), ...bornTwins('p', 'Piet', 'Bakker'), ...bornTwins('k', 'Klaas', 'Smit')])

    // Without AI the menu offers the panel but cannot open it.
    await page.getByRole('button', { name: 'AI', exact: true }).click()
    expect(await page.getByRole('menuitem', { name: 'AI-voorstellen' }).getAttribute('data-disabled')).not.toBeNull()
    await page.keyboard.press('Escape')
    await switchAiOn(page)

    await menu(page, 'Extra', 'Dubbelen')
    await page.getByText('3 mogelijke dubbelen').waitFor()
    await page.locator('[data-panel=duplicates]').getByRole('button', { name: 'Beoordeel top 10 met AI' }).click()
    await page.getByRole('dialog', { name: 'Dit wordt verstuurd' }).getByRole('button', { name: 'Versturen' }).click()
    await page.getByText('3 paren beoordeeld. Zie de voorstellen.').waitFor()
    expect(sent).toHaveLength(3)

    await menu(page, 'AI', 'AI-voorstellen')
    const panel = page.locator('[data-panel=proposals]')
    const entries = panel.locator('[data-proposal]')
    await expect.poll(() => entries.count()).toBe(3)
    const count = (status: string) => panel.locator(`[data-filter=${status}] [data-count]`).innerText()
    expect(await count('open')).toBe('3')
    const entry = (surname: string): Locator => entries.filter({ hasText: surname })
    const bakker = entry('Bakker')
    await expect.poll(() => bakker.innerText()).toMatch(/Dubbel\s+80% zeker\s+Open\s+Piet Bakker \/ Piet Bakker · niet dezelfde · regelscore \d+%\s+Andere ouders\.\s+vader Klaas tegen vader Gerrit/)
    await screenshot(page, 'ai-proposals-open.png')

    // A "not the same" verdict is applied at once; one undo brings it back open.
    await bakker.getByRole('button', { name: 'Accepteren' }).click()
    await expect.poll(() => count('accepted')).toBe('1')
    expect(await entries.count()).toBe(2)
    expect(await queryTree(page, 'SELECT person_a, person_b FROM not_duplicates')).toEqual([{ person_a: 'p1', person_b: 'p2' }])
    await menu(page, 'Bewerken', /^Ongedaan maken/)
    await expect.poll(() => count('open')).toBe('3')
    expect(await queryTree(page, 'SELECT person_a FROM not_duplicates')).toEqual([])

    // Rejecting with a reason; the form closes and the reason shows under the rejected proposal.
    const visser = entry('Visser')
    await visser.getByRole('button', { name: 'Afwijzen' }).click()
    await visser.getByRole('textbox', { name: 'Reden (optioneel)' }).fill('  Andere grootouders  ')
    await visser.locator('[data-reject-form]').getByRole('button', { name: 'Afwijzen' }).click()
    await expect.poll(() => count('rejected')).toBe('1')
    await panel.locator('[data-filter=rejected]').click()
    await expect.poll(() => entries.innerText()).toContain('Afgewezen: Andere grootouders')
    expect(await entries.getByRole('button').count()).toBe(0)

    // Setting aside makes a research todo on the kept person; Accept and Reject stay.
    await panel.locator('[data-filter=open]').click()
    const smit = entry('Smit')
    await smit.getByRole('button', { name: 'Later' }).click()
    await expect.poll(() => count('later')).toBe('1')
    expect(await queryTree(page, 'SELECT text FROM todos')).toEqual([{ text: 'Te weinig gegevens.' }])
    await panel.locator('[data-filter=later]').click()
    await expect.poll(() => entry('Smit').getByRole('button').allInnerTexts()).toEqual(['Accepteren', 'Afwijzen'])

    // A merge verdict is accepted in the merge dialog.
    await entry('Smit').getByRole('button', { name: 'Accepteren' }).click()
    const dialog = page.getByRole('dialog', { name: 'Samenvoegen: Klaas Smit' })
    await dialog.getByRole('button', { name: 'Samenvoegen' }).click()
    await page.getByText('Personen samengevoegd').first().waitFor()
    await expect.poll(() => count('accepted')).toBe('1')
    expect(await statuses(page)).toEqual([
      { verdict: 'different', status: 'open', reject_reason: null },
      { verdict: 'same', status: 'rejected', reject_reason: 'Andere grootouders' },
      { verdict: 'unsure', status: 'accepted', reject_reason: null },
    ])
    await screenshot(page, 'ai-proposals-decided.png')
    await context.close()
  })
})

/** A research verdict for each clue, and a story of Klaas told by the request's purpose. */
const researchAndStory = (request: unknown) =>
  toolAnswer(
    JSON.stringify(request).includes('You write the life story')
      ? {
          sentences: [
            { text: 'Klaas Visser werd in 1830 geboren.', refs: ['F2'], paragraph: true },
            { text: 'Zijn ouders waren Jan Visser en Grietje Bakker.', refs: ['F1'] },
            { text: 'Later verhuisde hij naar Harlingen.', refs: ['F2'], paragraph: true },
          ],
          unknown: [],
        }
      : { verdict: 'likely', confidence: 0.8, explanation: 'Jan Visser is als vader bekend.', evidence: ['vader van Klaas'] },
  )

describe('research and story proposals in the panel', () => {
  it('shows a research verdict by its clue and a life story by its opening', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await fakeAiProvider(page, researchAndStory)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Onderzoek Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, researchRows)
    await switchAiOn(page)
    await selectPerson(page, 'klaas')

    await page.getByRole('tab', { name: 'Onderzoek' }).click()
    const research = page.locator('[data-tour=person-card] [data-panel=research]')
    await research.getByRole('button', { name: '2 beoordelen met AI' }).click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await page.getByText('2 kandidaten beoordeeld').first().waitFor()

    await page.getByRole('tab', { name: 'Levensverhaal', exact: true }).click()
    await page.locator('[data-tab=story]').getByRole('button', { name: 'Levensverhaal schrijven' }).click()
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await page.locator('[data-testid=story-draft]').waitFor()

    await menu(page, 'AI', 'AI-voorstellen')
    const entries = page.locator('[data-panel=proposals] [data-proposal]')
    await expect.poll(() => entries.count()).toBe(3)
    const link = entries.and(page.locator('[data-kind=link]'))
    await expect.poll(() => link.innerText()).toMatch(
      /^Verband\s+80% zeker\s+Open\s+Getuige Jan Visser is de vader van Klaas Visser · waarschijnlijk\s+gekoppeld bij Doop zonder relatie; is de vader · gebeurtenis 1830\s+Jan Visser is als vader bekend\.\s+vader van Klaas\s/i,
    )
    expect(await entries.and(page.locator('[data-kind=research]')).getByTestId('research-proposal-body').innerText()).toBe(
      'Tegenstrijdige datums bij Klaas Visser · waarschijnlijk\n\nGeboorte twee keer: 1830 en 1831',
    )
    // The story's first paragraph only, without its references.
    expect(await entries.and(page.locator('[data-kind=story]')).getByTestId('story-proposal').innerText()).toBe(
      'Klaas Visser werd in 1830 geboren. Zijn ouders waren Jan Visser en Grietje Bakker.',
    )
    await screenshot(page, 'ai-proposals-research-story.png')

    // Accepting the story from the panel saves it as the person's story note.
    await entries.and(page.locator('[data-kind=story]')).getByRole('button', { name: 'Accepteren' }).click()
    await expect.poll(() => queryTree(page, "SELECT count(*) AS n FROM notes WHERE field = 'ai:story'")).toEqual([{ n: 1 }])
    await context.close()
  })
})
