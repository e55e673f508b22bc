// Field borders at rest: filter boxes and buttons show the input colour, the person card's
// fields stay quiet until the pointer is on them unless a warning border marks them.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openCard } from './support/personCard'
import { useSession } from './support/session'
import { person } from './support/treeData'

const session = useSession()

const transparent = 'rgba(0, 0, 0, 0)'

const borderOf = (field: Locator) => field.evaluate((element) => getComputedStyle(element).borderTopColor)

/** A colour token as a computed colour, read from a probe so the test follows the theme. */
function tokenColour(page: Page, token: string): Promise<string> {
  return page.evaluate((token) => {
    const probe = document.createElement('div')
    probe.style.border = `1px solid var(${token})`
    document.body.append(probe)
    const colour = getComputedStyle(probe).borderTopColor
    probe.remove()
    return colour
  }, token)
}

async function atRest(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur())
  await page.mouse.move(0, 0)
}

describe('field borders', () => {
  it('show the input colour on filter boxes and buttons at rest, and only on hover on the card', async () => {
    const { page, close } = await openCard(session, 'Familie Rand', person('p1', 'Jan', 'Jansen'), 'p1', 'Notities')
    const token = await tokenColour(page, '--input')
    expect(token).not.toBe(transparent)

    const fields: [string, Locator, 'boxed' | 'quiet'][] = [
      ['the quick filter of the person list', page.getByTestId('person-filter'), 'boxed'],
      ['the scope button of the person list', page.getByTestId('person-scope'), 'boxed'],
      ['the general note on the card', page.getByRole('textbox', { name: 'Algemene notitie' }), 'quiet'],
    ]
    for (const [name, field, look] of fields) {
      await atRest(page)
      expect(await borderOf(field), name).toBe(look === 'boxed' ? token : transparent)
      await field.hover()
      expect(await borderOf(field), `${name}, hovered`).toBe(token)
    }
    await close()
  })

  it('keep the warning border of a date that reads as text at rest', async () => {
    const { page, close } = await openCard(session, 'Familie Datum', person('p1', 'Jan', 'Jansen'), 'p1', 'Persoon')
    const date = page.getByRole('textbox', { name: 'Geboorte — Datum' })
    await date.fill('rond de oorlog')
    await date.press('Enter')
    await atRest(page)
    const warning = await tokenColour(page, '--warn')
    await expect.poll(() => borderOf(date)).toBe(warning)
    await close()
  })
})
