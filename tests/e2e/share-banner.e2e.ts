// The strip above the workspace of a tree someone else shares with this account: why it
// cannot be edited, and that the access ends within the week. The hub tree belongs to
// another account here and is shared with the signed-in one; the stand-in hub holds
// the shares as its owner made them.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createHubTree, linkOpenTree, useSignedInHub } from './support/hubLink'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'

const session = useSession()
const signedIn = useSignedInHub(session)

const dayMs = 86_400_000
const inDays = (days: number) => new Date(Date.now() + days * dayMs).toISOString()
const banner = (page: Page) => page.getByTestId('share-banner')
const readOnly = 'Deze boom is met je gedeeld om te lezen: bewerken kan niet.'
const expires = 'Je toegang tot deze boom verloopt op'

interface Share {
  right: 'read' | 'edit'
  endsInDays: number | null
}

const cases: { name: string; shares: Share[]; bold: string | null; expiry: boolean }[] = [
  { name: 'a reader whose access ends in three days', shares: [{ right: 'read', endsInDays: 3 }], bold: readOnly, expiry: true },
  { name: 'a reader without an end', shares: [{ right: 'read', endsInDays: null }], bold: readOnly, expiry: false },
  { name: 'an editor whose access ends in six days', shares: [{ right: 'edit', endsInDays: 6 }], bold: null, expiry: true },
  { name: 'an editor whose access ended yesterday, not yet told so', shares: [{ right: 'edit', endsInDays: -1 }], bold: null, expiry: true },
  { name: 'an editor whose access ends in eight days', shares: [{ right: 'edit', endsInDays: 8 }], bold: null, expiry: false },
  {
    name: 'an editor with a share that ends in three days beside one without an end',
    shares: [
      { right: 'edit', endsInDays: 3 },
      { right: 'edit', endsInDays: null },
    ],
    bold: null,
    expiry: false,
  },
]

describe('the share banner', () => {
  it.each(cases)('for $name', async ({ name, shares, bold, expiry }) => {
    const { hub, account } = signedIn
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), `Gedeeld ${cases.findIndex((entry) => entry.name === name)}`)
    await page.locator('.dockview-theme-verdalin').waitFor()
    const treeId = await createHubTree(session.backend, account, 'Familie Oma')
    // The tree is oma's; she shares it with this account.
    hub.tree(treeId).ownerId = hub.addAccount(`oma-${treeId}`, 'pw-oma').id
    for (const { right, endsInDays } of shares) hub.share(treeId, 'ann', right).expiresAt = endsInDays === null ? null : inDays(endsInDays)
    const heardBefore = hub.heard.length
    await linkOpenTree(page, account, treeId)
    await page.locator('[data-status=sync][data-phase=synced]').waitFor()

    if (bold === null && !expiry) {
      // The banner asked the hub for the shares, and shows nothing after the answer.
      await expect.poll(() => hub.heard.slice(heardBefore).some((heard) => heard.method === 'GET' && heard.url.includes('/shared'))).toBe(true)
      await page.waitForTimeout(300)
      expect(await banner(page).count()).toBe(0)
    } else {
      await banner(page).waitFor()
      await expect.poll(() => banner(page).locator('strong').allTextContents()).toEqual(bold === null ? [] : [bold])
      await expect.poll(async () => (await banner(page).textContent())!.includes(expires)).toBe(expiry)
      // The date in the interface language, whatever the system's.
      if (expiry) expect(await banner(page).textContent()).toMatch(/verloopt op \d{1,2} [a-z]+ \d{4}/)
      await screenshot(page, `share-banner-${cases.findIndex((entry) => entry.name === name)}.png`)
    }
    await context.close()
  })
})
