// The life story tab as a person meets it: the story is written after the payload
// preview and shown as a draft with clickable references; saving it makes the person's
// AI story note (one undo brings the draft back), the saved story can be edited by
// hand, a later draft can be discarded, the AI's text never becomes markup, and living
// persons get no story.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { selectPerson, undo } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { citation, person, place, queryTree, seedTree, source, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const dated = (id: string, owner: string, type: string, date1: string, placeId: string | null = null): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, ?, ?)",
  [id, owner, type, date1, placeId, stamp, stamp],
]

const story = {
  sentences: [
    { text: 'Jan Visser werd op 3 maart 1833 geboren in Sneek.', refs: ['F1'], paragraph: true },
    { text: 'Hij overleed in 1901.', refs: ['F2'] },
    { text: 'Hij was <b>smid</b> in Harlingen.', refs: ['F2'] },
  ],
  unknown: [{ text: 'Zijn ouders zijn niet bekend.', refs: [] }],
}

const storyNotes = (page: Page) => queryTree(page, "SELECT text FROM notes WHERE field = 'ai:story'")

describe('the life story tab', () => {
  it('writes a draft after the preview, saves it as the AI story note with one undo, and edits it by hand', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeAiProvider(page, toolAnswer(story))
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('jan', 'Jan', 'Visser'),
      ...person('piet', 'Piet', 'Visser'),
      place('friesland', 'Friesland'),
      place('sneek', 'Sneek', 'friesland'),
      dated('jan-b', 'jan', 'BIRT', '1833-03-03', 'sneek'),
      dated('jan-d', 'jan', 'DEAT', '1901-07-01'),
      dated('piet-b', 'piet', 'BIRT', '2001-01-01'),
      source('bs', 'BS Geboorte Sneek'),
      citation('c1', 'bs', 'fact', 'jan-b', 0, 'akte 12'),
    ])
    await selectPerson(page, 'jan')
    // The tab is there only while AI is on for the tree.
    await page.getByRole('tab', { name: 'Persoon', exact: true }).waitFor()
    expect(await page.getByRole('tab', { name: 'Levensverhaal', exact: true }).count()).toBe(0)
    await switchAiOn(page)
    await page.getByRole('tab', { name: 'Levensverhaal', exact: true }).click()
    const panel = page.locator('[data-tab=story]')
    await panel.getByText('Het verhaal wordt alleen geschreven uit de feiten en bronnen van deze persoon', { exact: false }).waitFor()

    await panel.getByRole('combobox', { name: 'Lengte' }).selectOption('long')
    await panel.getByRole('button', { name: 'Levensverhaal schrijven' }).click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.waitFor()
    const payload = await preview.locator('[data-preview-payload]').textContent()
    expect(payload).toContain('Jan Visser')
    expect(payload).toContain('BS Geboorte Sneek, akte 12')
    await preview.getByRole('button', { name: 'Versturen' }).click()

    const draft = panel.locator('[data-testid=story-draft]')
    await draft.waitFor()
    expect(sent).toHaveLength(1)
    expect(JSON.stringify(sent[0])).toContain('10 to 25 sentences')
    await draft.getByText('Concept').waitFor()
    await draft.getByText('1 zin zonder onderbouwing').waitFor()
    expect(await draft.locator('[data-testid=story-unsupported]').count()).toBe(1)
    // The answer's markup stays text.
    expect(await draft.locator('b').count()).toBe(0)
    expect(await draft.locator('[data-testid=story-text]').innerText()).toContain('Hij was <b>smid</b> in Harlingen.')

    await draft.getByRole('button', { name: 'Verwijzing F1 tonen' }).first().click()
    expect(await draft.locator('[data-testid=story-ref]').innerText()).toContain('Geboorte, 3 maart 1833, Sneek, Friesland. Bron: BS Geboorte Sneek, akte 12')
    await screenshot(page, 'story-draft.png')
    await draft.getByRole('button', { name: 'Verwijzing F1 tonen' }).first().click()
    expect(await draft.locator('[data-testid=story-ref]').count()).toBe(0)

    await draft.getByRole('button', { name: 'Opslaan als notitie' }).click()
    const saved = panel.locator('[data-testid=story-saved]')
    await saved.waitFor()
    await expect.poll(() => draft.count()).toBe(0)
    await saved.getByText('AI · niet gecontroleerd').waitFor()
    const [note] = await storyNotes(page)
    expect(String(note.text)).toMatch(/^Gegenereerd door .+ op \d+ \w+ \d{4}; niet geverifieerd\./)

    await undo(page)
    await draft.waitFor()
    await expect.poll(() => storyNotes(page)).toEqual([])
    expect(await queryTree(page, 'SELECT status FROM ai_proposals')).toEqual([{ status: 'open' }])

    await draft.getByRole('button', { name: 'Opslaan als notitie' }).click()
    await saved.waitFor()
    await saved.getByRole('button', { name: 'Bewerken' }).click()
    const editor = saved.getByRole('textbox')
    await editor.fill('Jan was smid. [F1, F9]')
    await saved.getByRole('button', { name: 'Opslaan', exact: true }).click()
    await expect.poll(() => storyNotes(page)).toEqual([{ text: 'Jan was smid. [F1, F9]' }])
    await saved.getByRole('button', { name: 'Verwijzing F9 tonen' }).click()
    await saved.getByText('Deze verwijzing staat niet in de lijst van het verhaal.').waitFor()

    // A second story leaves the saved one alone, and discarding it rejects the draft.
    await panel.getByRole('button', { name: 'Levensverhaal schrijven' }).click()
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await draft.waitFor()
    expect(await storyNotes(page)).toEqual([{ text: 'Jan was smid. [F1, F9]' }])
    await draft.getByRole('button', { name: 'Weggooien' }).click()
    await expect.poll(() => draft.count()).toBe(0)
    expect(await queryTree(page, 'SELECT status FROM ai_proposals ORDER BY created_at')).toEqual([{ status: 'accepted' }, { status: 'rejected' }])

    await selectPerson(page, 'piet')
    await panel.getByText('Voor levende of privépersonen wordt geen levensverhaal geschreven.').waitFor()
    expect(await panel.getByRole('button', { name: 'Levensverhaal schrijven' }).count()).toBe(0)
    expect(sent).toHaveLength(2)
    await context.close()
  })
})
