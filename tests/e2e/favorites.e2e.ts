// The favourites panel as a keyboard user meets it: a row's remove button shows while
// the focus is in the row and on the current person's row, and is taken by Enter.
import { join } from 'node:path'
import type { Locator } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { selectPerson } from './support/personCard'
import { useSession } from './support/session'
import { person, queryTree, seedTree } from './support/treeData'

const session = useSession()

const opacity = (button: Locator) => button.evaluate((element) => getComputedStyle(element).opacity)

describe('the favourites panel', () => {
  it('shows a row’s remove button on focus and on the current person, and removes by keyboard', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Favoriet')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('anna', 'Anna', 'Visser'),
      ...person('piet', 'Piet', 'Smit'),
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["anna","piet"]']],
    ])
    await selectPerson(page, 'anna')
    await page.getByRole('button', { name: 'Venster', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Favorieten', exact: true }).click()
    await page.mouse.move(0, 0)
    const row = (name: string) => page.getByRole('listitem').filter({ hasText: name })
    const remove = (name: string) => row(name).getByRole('button', { name: 'Uit favorieten halen' })
    await expect.poll(() => opacity(remove('Anna Visser'))).toBe('1')
    expect(await opacity(remove('Piet Smit'))).toBe('0')

    await row('Piet Smit').getByRole('button', { name: /Piet Smit/ }).focus()
    await expect.poll(() => opacity(remove('Piet Smit'))).toBe('1')
    await page.keyboard.press('Tab')
    expect(await remove('Piet Smit').evaluate((button) => button === document.activeElement)).toBe(true)
    await page.keyboard.press('Enter')
    await expect.poll(async () => (await queryTree<{ value: string }>(page, "SELECT value FROM meta WHERE key = 'favorite_person_ids'"))[0]?.value).toBe('["anna"]')
    await context.close()
  })
})
