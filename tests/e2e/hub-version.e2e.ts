// A tree linked to a hub of another schema version: the sync window says which side must
// be updated and offers the way to do it, the update check for this program or the hub's
// documentation.
import { join } from 'node:path'
import type { Page, Route } from 'playwright-core'
import { afterAll, describe, expect, it } from 'vitest'
import { hubDocumentationAddress } from '@/hub/hubDocumentation'
import { hubSchemaVersion } from '@/hub/transport/protocol'
import { startStandInHub, type StandInHub } from '../support/standInHub'
import { createHubTree, linkOpenTree, signInToStandInHub } from './support/hubLink'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'

const session = useSession()
const hubs: StandInHub[] = []

afterAll(async () => {
  await Promise.all(hubs.map((hub) => hub.close()))
})

/** The channel commands the page sent, by name, with their arguments; each answered with `null`. */
async function answerWithNull(page: Page, commands: string[]): Promise<Record<string, unknown[]>> {
  const sent: Record<string, unknown[]> = Object.fromEntries(commands.map((command) => [command, []]))
  for (const command of commands) {
    await page.route(
      (url) => url.pathname.endsWith(`/ipc/${encodeURIComponent(command)}`),
      async (route: Route) => {
        sent[command].push(JSON.parse(route.request().postData() ?? '{}'))
        await route.fulfill({ status: 200, contentType: 'application/json', body: 'null' })
      },
    )
  }
  return sent
}

const cases = [
  {
    side: 'this program',
    hubSchema: hubSchemaVersion + 1,
    sentence: 'Werk Verdalin bij om te synchroniseren.',
    button: 'Bijwerken',
    other: 'Hoe werk ik de hub bij?',
    shot: 'sync-version-app.png',
  },
  {
    side: 'the hub',
    hubSchema: hubSchemaVersion - 1,
    sentence: 'De hub moet worden bijgewerkt (hubversie stand-in).',
    button: 'Hoe werk ik de hub bij?',
    other: 'Bijwerken',
    shot: 'sync-version-hub.png',
  },
]

describe('the sync window when the versions differ', () => {
  it.each(cases)('offers to update $side', async ({ hubSchema, sentence, button, other, shot }) => {
    const hub = await startStandInHub({ schemaVersion: hubSchema })
    hubs.push(hub)
    const account = await signInToStandInHub(session.backend, hub)
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await answerWithNull(page, ['check_update', 'plugin:opener|open_url'])
    const treeName = `Familie ${hubSchema}`
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), treeName)
    await page.locator('.dockview-theme-verdalin').waitFor()
    await linkOpenTree(page, account, await createHubTree(session.backend, account, treeName))

    await page.locator('[data-status=sync][data-phase=version]').click()
    const dialog = page.getByTestId('sync-dialog')
    await dialog.getByText(sentence).waitFor()
    await dialog.getByText('Je kunt lokaal gewoon doorwerken.').waitFor()
    expect(await dialog.getByRole('button', { name: other }).count()).toBe(0)
    await screenshot(page, shot)
    // The hourly check also runs once at start.
    const checksBefore = sent.check_update.length
    await dialog.getByRole('button', { name: button }).click()

    if (button === 'Bijwerken') {
      // The check answers that nothing newer is there, which a manual check says.
      await page.getByText('Verdalin is bijgewerkt.').first().waitFor()
      expect(sent.check_update).toHaveLength(checksBefore + 1)
      await dialog.waitFor({ state: 'detached' })
    } else {
      await expect.poll(() => sent['plugin:opener|open_url']).toEqual([{ url: hubDocumentationAddress }])
      expect(sent.check_update).toHaveLength(checksBefore)
    }
    await context.close()
  })
})
