// The share window when the hub does not give the list of shares: it says so, and does
// not claim the tree is shared with nobody; opened again, it lists the share.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createHubTree, linkOpenTree, useSignedInHub } from './support/hubLink'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'

const session = useSession()
const signedIn = useSignedInHub(session)

const setShareWindow = (page: Page, open: boolean) =>
  page.evaluate((open) => {
    ;(document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('sync').shareWindow = open
  }, open)

describe('the share window', () => {
  it('tells a list the hub did not give apart from an empty one', async () => {
    const { hub, account } = signedIn
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const hubTree = await createHubTree(session.backend, account, 'Familie Visser')
    await linkOpenTree(page, account, hubTree)
    await page.locator('[data-status=sync][data-phase=synced]').waitFor()
    hub.share(hubTree, 'bram', 'edit')
    const dialog = page.getByRole('dialog', { name: 'Delen' })

    hub.refuseNext('GET', new RegExp(`/trees/${hubTree}/shares$`), 503, 'busy')
    await setShareWindow(page, true)
    await dialog.getByText('De hub gaf de lijst niet terug. Probeer het later opnieuw.').waitFor()
    expect(await dialog.getByText('Deze stamboom is nog met niemand gedeeld.').count()).toBe(0)
    await setShareWindow(page, false)
    await dialog.waitFor({ state: 'detached' })

    await setShareWindow(page, true)
    await dialog.locator('[data-share="bram"]').waitFor()
    expect(await dialog.getByText('De hub gaf de lijst niet terug.', { exact: false }).count()).toBe(0)
    expect(await dialog.getByText('Deze stamboom is nog met niemand gedeeld.').count()).toBe(0)
    await context.close()
  })
})
