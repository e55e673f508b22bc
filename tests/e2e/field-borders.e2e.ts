// Field borders at rest: filter boxes and buttons show the input colour, the person card's
// fields stay quiet until the pointer is on them.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openCard } from './support/personCard'
import { useSession } from './support/session'
import { person } from './support/treeData'

const session = useSession()

const transparent = 'rgba(0, 0, 0, 0)'

const borderOf = (field: Locator) => field.evaluate((element) => getComputedStyle(element).borderTopColor)

/** The input token as a computed colour, read from a probe so the test follows the theme. */
function inputToken(page: Page): Promise<string> {
  return page.evaluate(() => {
    const probe = document.createElement('div')
    probe.style.border = '1px solid var(--input)'
    document.body.append(probe)
    const colour = getComputedStyle(probe).borderTopColor
    probe.remove()
    return colour
  })
}

async function atRest(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur())
  await page.mouse.move(0, 0)
}

describe('field borders', () => {
  it('show the input colour on filter boxes and buttons at rest, and only on hover on the card', async () => {
    const { page, close } = await openCard(session, 'Familie Rand', person('p1', 'Jan', 'Jansen'), 'p1', 'Notities')
    const token = await inputToken(page)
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
})
