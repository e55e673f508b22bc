// What the chart benchmarks share: a family tree on disk with the chart settings to open
// it with, its tree opened in Chromium on a person, and the time from the chart's action
// to the frame after its first shapes are in the page.
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import type { Page } from 'playwright-core'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { setSetting } from '@/tree/keyValues'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { loopbackFetch } from '../../tests/support/loopbackFetch'
import { openMainPage } from '../../tests/e2e/support/page'
import { openTreeFromStart } from '../../tests/e2e/support/personTree'
import type { Session } from '../../tests/e2e/support/session'
import { benchFamilyTree, benchFamilyTreeName } from '../personTrees'

/** Ten generations above and six below lie within the tree for a person this far in. */
export const chartRootOf = (size: number) => `p${Math.floor(size / 64) - 10}`

export async function familyTreeOnDisk(session: Session, size: number, treeView: Record<string, unknown>): Promise<string> {
  setActivePinia(createPinia())
  setTransport(serveTransport({ base: session.backend.base, token: session.backend.token }, loopbackFetch as typeof fetch))
  const folder = scratchFolder(session.backend.home)
  const db = await benchFamilyTree(session.backend.home, size, folder)
  await setSetting(db, 'tree-view', treeView)
  await treeHost.close(db)
  return join(folder, benchFamilyTreeName)
}

export const stores = (page: Page, script: string) =>
  page.evaluate((script) => new Function('stores', script)((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s), script)

/** Until no call to the back end has been open for `quiet` ms. */
export async function settled(page: Page, quiet = 500): Promise<void> {
  let open = 0
  let since = Date.now()
  const start = () => void open++
  // Calls under way before this began end here too.
  const end = () => {
    open = Math.max(0, open - 1)
    since = Date.now()
  }
  page.on('request', start)
  page.on('requestfinished', end)
  page.on('requestfailed', end)
  try {
    while (open > 0 || Date.now() - since < quiet) await page.waitForTimeout(50)
  } finally {
    page.off('request', start)
    page.off('requestfinished', end)
    page.off('requestfailed', end)
  }
}

// The tree's first panels and the person's card have loaded before the chart is asked for,
// as when a person opens it: the opening measures the chart, not the rest of the start.
export async function openTreeOn(session: Session, path: string, rootId: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await openTreeFromStart(page, session.backend, path)
  await stores(page, `stores.get('selection').select(${JSON.stringify(rootId)})`)
  await settled(page)
  return { page, close: () => context.close() }
}

/** From the chart's action to the frame after an element matching `drawn` is in the page. */
export async function openingPaint(page: Page, drawn: string): Promise<number> {
  return page.evaluate(
    (drawn) =>
      new Promise<number>((resolve) => {
        const started = performance.now()
        const observer = new MutationObserver(() => {
          if (!document.querySelector(drawn)) return
          observer.disconnect()
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started)))
        })
        observer.observe(document.body, { childList: true, subtree: true })
        window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'tree' }))
      }),
    drawn,
  )
}
