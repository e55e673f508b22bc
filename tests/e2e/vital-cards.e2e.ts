// What hangs on a vital event, opened from its card: the citations and the participants of
// the fact, and the religion recorded on a baptism beside the card's label; and the four
// cards read whole however narrow the window.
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
  it('keep every heading whole and every choice inside the card, from a small window to a large one', async () => {
    const all: Statement[] = [
      ...rows,
      fact('x1', 'person', 'p1', 'DEAT'),
      fact('x2', 'person', 'p1', 'BURI'),
      ["UPDATE facts SET date_kind = 'exact', date1 = '1921-11-02' WHERE id IN ('x1', 'x2')"],
    ]
    const { page, close } = await openCard(session, 'Familie Smal', all, 'p1', 'Persoon')
    const cut = () =>
      page.locator('[data-vital]').evaluateAll((cards) =>
        cards.flatMap((card) => {
          const edge = card.getBoundingClientRect()
          const heading = card.querySelector('h4') as HTMLElement
          const outside = [...card.querySelectorAll('header select')].filter((select) => {
            const box = select.getBoundingClientRect()
            return box.left < edge.left - 0.5 || box.right > edge.right + 0.5
          })
          return heading.scrollWidth > heading.clientWidth + 0.5 || outside.length > 0 ? [card.getAttribute('data-vital')] : []
        }),
      )
    await expect.poll(() => page.locator('[data-vital] header select').count()).toBe(6)
    for (const size of [
      { width: 1024, height: 768 },
      { width: 1280, height: 800 },
      { width: 1440, height: 900 },
      { width: 1920, height: 1080 },
    ]) {
      await page.setViewportSize(size)
      await page.evaluate(() => window.dispatchEvent(new Event('verdalin:reset-layout')))
      await page.getByRole('tab', { name: /^Persoon(?![a-z])/ }).click()
      await expect.poll(() => cut(), { message: `${size.width}×${size.height}` }).toEqual([])
    }
    await close()
  })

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
