// The update offer and the About dialog in the real desktop window: the program finds a
// release on a stand-in update server on loopback (over TLS, trusted through the test
// build's authority setting) and offers it at start; after Later, About opens from the
// Help menu. Where to click is measured in Chromium on the same page at the window's size.
import { readFileSync } from 'node:fs'
import { createServer, type Server } from 'node:https'
import type { AddressInfo } from 'node:net'
import { afterAll, beforeAll, describe, it } from 'vitest'
import { makeTestCertificates } from '../support/testAuthority'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, environmentFor, pause } from './support/desktopSession'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, startWindow, untilChangedFrom, settled, keepOnFailure } = session
const release = { version: '0.20.0', notes: '## Nieuw\n- Kaarten per plaats\n## Opgelost\n- Sneller opstarten', pub_date: '2026-12-01' }
let server: Server

beforeAll(async () => {
  const files = makeTestCertificates(home, 'updates.verdalin.nl')
  server = createServer({ key: readFileSync(files.key), cert: readFileSync(files.cert) }, (request, response) => {
    if (request.url !== '/latest.json') return response.writeHead(404).end()
    response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(release))
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  process.env.UPDATE_CA_FOR_WINDOW = files.ca
})
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())))

describe('updating in the desktop window', () => {
  it('offers a found release at start, and About shows the version', async () => {
    keepOnFailure()
    const at = await inServedPage(home, async ({ page }) => {
      const help = page.getByRole('navigation', { name: 'Hoofdmenu' }).getByRole('button', { name: 'Help' })
      const menu = await centreOf(help)
      await help.click()
      const about = await centreOf(page.getByRole('menuitem', { name: 'Over Verdalin' }))
      return { menu, about }
    })
    const { port } = server.address() as AddressInfo
    const main = await startWindow({
      ...environmentFor(home),
      VERDALIN_TEST_UPDATE_ROUTE: `127.0.0.1:${port}`,
      VERDALIN_TEST_UPDATE_CA: process.env.UPDATE_CA_FOR_WINDOW,
    })
    // The check runs as the page starts, so the offer is there by the time the window settles.
    await pause(3000)
    const offered = await settled(main, 'update-dialog')
    x11.pressKeys(main, 'Escape')
    const closed = await untilChangedFrom(main, offered, 'update-later')
    x11.clickAt(main, at.menu.x, at.menu.y)
    const menuOpen = await untilChangedFrom(main, closed, 'help-menu')
    x11.clickAt(main, at.about.x, at.about.y)
    await untilChangedFrom(main, menuOpen, 'about-dialog')
  })
})
