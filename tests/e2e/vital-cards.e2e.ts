// What hangs on a vital event, opened from its card: the citations and the participants of
// the fact, and the religion recorded on a baptism beside the card's label.
import { describe, expect, it } from 'vitest'
import { loggedLabels, openCard, undo } from './support/personCard'
import { useSession } from './support/session'
import { citation, fact, person, queryTree, seedTree, source, type Statement } from './support/treeData'

const session = useSession()

const rows: Statement[] = [
  ...person('p1', 'Jan', 'Jansen'),
  ...person('p2', 'Piet', 'Smit'),
  fact('b1', 'person', 'p1', 'BIRT'),
  ['UPDATE facts SET date_kind = ?, date1 = ? WHERE id = ?', ['exact', '1850-03-12', 'b1']],
  fact('d1', 'person', 'p1', 'BAPM'),
  ['UPDATE facts SET religion_id = ?, date_kind = ?, date1 = ? WHERE id = ?', ['catholic', 'exact', '1850-03-14', 'd1']],
  source('s1', 'BS Geboorte Dokkum'),
  source('s2', 'Doopboek Dokkum'),
  citation('c1', 's1', 'fact', 'b1', 0, '12'),
]

describe('the vital cards', () => {
  it('open the citations and the participants of their fact, where both are edited in place', async () => {
    const { page, close } = await openCard(session, 'Familie Vitaal', rows, 'p1', 'Persoon')
    const birth = page.getByRole('article', { name: 'Geboorte', exact: true })
    // The extra fields open while the keyboard is in the card; the press on a footer button
    // that closes them again still lands on the button.
    const address = birth.getByRole('textbox', { name: 'Adres' })
    expect(await address.isVisible()).toBe(false)
    await birth.getByRole('textbox', { name: 'Geboorte — datum' }).focus()
    await expect.poll(() => address.isVisible()).toBe(true)
    const sources = birth.getByRole('button', { name: '1 bron' })
    await sources.click()
    await expect.poll(() => address.isVisible()).toBe(false)
    await expect.poll(() => sources.getAttribute('aria-expanded')).toBe('true')
    const list = birth.locator('[data-citation-list]')
    expect(await list.getByLabel('Pagina').inputValue()).toBe('12')
    await list.getByRole('combobox', { name: 'Bron toevoegen' }).fill('doopboek')
    await page.getByRole('option', { name: /^Doopboek Dokkum/ }).click()
    await birth.getByRole('button', { name: '2 bronnen' }).waitFor()
    expect(await queryTree(page, "SELECT source_id FROM citations WHERE target_id = 'b1' ORDER BY sort_order")).toEqual([{ source_id: 's1' }, { source_id: 's2' }])

    const witnesses = birth.getByRole('button', { name: 'getuigen, aangever' })
    expect(await witnesses.getAttribute('title')).toBe('Getuigen en andere betrokkenen toevoegen')
    await witnesses.click()
    const add = birth.getByRole('combobox', { name: 'Getuige of aangever toevoegen…' })
    await add.fill('Piet')
    await page.getByRole('option', { name: /^Piet Smit/ }).click()
    await add.fill('Klaas de Vries')
    await add.press('Enter')
    const participants = birth.getByRole('button', { name: '2 betrokkenen' })
    await participants.waitFor()
    expect(await participants.getAttribute('title')).toBe('Piet Smit, Klaas de Vries')
    // A birth's participant is its declarant.
    expect(await queryTree(page, "SELECT role FROM fact_participants WHERE fact_id = 'b1'")).toEqual([{ role: 'declarant' }, { role: 'declarant' }])
    expect((await loggedLabels(page)).slice(-2)).toEqual(['Getuige toegevoegd', 'Getuige toegevoegd'])
    await undo(page)
    await birth.getByRole('button', { name: '1 betrokkene' }).waitFor()

    // Closing the sources again hides the list.
    await birth.getByRole('button', { name: '2 bronnen' }).click()
    await expect.poll(() => list.count()).toBe(0)
    await close()
  })

  it("name the baptism's religion beside its label, and follow a change of it", async () => {
    const { page, close } = await openCard(session, 'Familie Doop', rows, 'p1', 'Persoon')
    const baptism = page.locator('[data-vital=baptism]')
    await expect.poll(() => baptism.getByRole('heading').textContent()).toBe('Religie · Rooms-katholiek')
    expect(await page.locator('[data-vital=birth]').getByRole('heading').textContent()).toBe('Geboorte')
    await seedTree(page, [["UPDATE facts SET religion_id = 'gereformeerd' WHERE id = 'd1'"]])
    await expect.poll(() => baptism.getByRole('heading').textContent()).toBe('Religie · Gereformeerd')
    await close()
  })
})
