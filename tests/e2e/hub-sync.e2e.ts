// A tree linked to a hub, as the panels show it: a branch shared from the branches panel
// reaches the hub at once, and a picture the hub has but this computer not is fetched
// from the media list on request.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { addPictureOnlyOnHub, createHubTree, linkOpenTree, useSignedInHub } from './support/hubLink'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'

const session = useSession()
const signedIn = useSignedInHub(session)

async function openWindowPanel(page: Page, item: string): Promise<void> {
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: item, exact: true }).click()
}

describe('a tree linked to a hub', () => {
  it('shares a branch with the hub, and fetches a picture the hub has on request', async () => {
    const { hub, account } = signedIn
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const tree = await createHubTree(session.backend, account, 'Familie Visser')
    await linkOpenTree(page, account, tree, 'request')
    await addPictureOnlyOnHub(page, hub, tree, 'm1')

    await openWindowPanel(page, 'Branches')
    const panel = page.locator('[data-panel="branches"]')
    await panel.getByLabel('Naam van de hypothese').fill('Andere vader')
    await panel.getByRole('button', { name: 'Nieuwe branch' }).click()
    const branch = panel.locator('[data-branch]', { has: page.getByText('Andere vader', { exact: true }) })
    await branch.getByText('actief').waitFor()
    await branch.getByRole('button', { name: 'Branch delen' }).click()
    await page.getByText('Branch "Andere vader" is gedeeld').first().waitFor()
    await branch.getByText('Gedeeld', { exact: true }).waitFor()
    expect(await branch.getByRole('button', { name: 'Branch delen' }).count()).toBe(0)
    const branchId = await branch.getAttribute('data-branch')
    await expect.poll(() => hub.heard.some((heard) => heard.url.endsWith(`/branches/${branchId}/push`))).toBe(true)
    await screenshot(page, 'branches-shared.png')
    await branch.getByRole('button', { name: 'Ter beoordeling zetten' }).waitFor()

    await openWindowPanel(page, 'Media')
    const card = page.locator('[data-media-id="m1"]')
    await card.and(page.locator('[data-missing]')).waitFor()
    await card.getByText('Bestand nog niet beschikbaar').waitFor()
    await screenshot(page, 'media-fetch.png')
    await card.getByRole('button', { name: 'Nu ophalen' }).click()
    await card.and(page.locator(':not([data-missing])')).waitFor()
    expect(await card.getByText('Bestand nog niet beschikbaar').count()).toBe(0)
    await context.close()
  })
})
