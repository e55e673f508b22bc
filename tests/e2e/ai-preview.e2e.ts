// The payload preview of an AI request as a person meets it: the connection test shows
// exactly what would be sent, with model and cost; cancelling or closing sends and books
// nothing, sending books the request. The provider is answered by the test itself.
import { createHash } from 'node:crypto'
import { join } from 'node:path'
import type { Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { queryTree } from './support/treeData'

const session = useSession()

const testText = 'Reply with the single word OK.'

/** Stands in for the back end's key and provider commands; gives the bodies sent to `ai_http`. */
async function fakeProvider(page: Page): Promise<unknown[]> {
  const sent: unknown[] = []
  await page.route(
    (url) => url.pathname.endsWith('/ipc/ai_key_status'),
    (route: Route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ present: true }) }),
  )
  await page.route(
    (url) => url.pathname.endsWith('/ipc/ai_http'),
    async (route: Route) => {
      sent.push(JSON.parse(route.request().postData() ?? '{}').request)
      const reply = { content: [{ type: 'text', text: 'OK' }], usage: { input_tokens: 14, output_tokens: 1 }, stop_reason: 'end_turn' }
      await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ status: 200, body: JSON.stringify(reply) }) })
    },
  )
  return sent
}

/** Switches AI on for the user and the open tree, and starts the connection test without waiting for it. */
async function switchOnAndTest(page: Page, first: boolean): Promise<void> {
  await page.evaluate(async (first) => {
    const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
    if (first) {
      ai.globalEnabled = true
      await ai.setTreeEnabled(true)
    }
    void ai.testConnection()
  }, first)
}

describe('the payload preview', () => {
  it('shows the request, sends nothing when cancelled or closed, and books the request once sent', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeProvider(page)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Smit')
    await page.locator('.dockview-theme-verdalin').waitFor()

    await switchOnAndTest(page, true)
    const dialog = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await dialog.waitFor()
    expect(await dialog.locator('[data-preview-payload]').textContent()).toBe(testText)
    const facts = await dialog.locator('dl').innerText()
    expect(facts).toContain('Claude Sonnet 5.5 (via je API-sleutel bij Anthropic)')
    expect(facts).toContain('± 8 in, max. 10 uit')
    expect(facts).toMatch(/hoogstens ± €\s0,0002/)
    await screenshot(page, 'ai-preview.png')

    await dialog.getByRole('button', { name: 'Annuleren' }).click()
    await dialog.waitFor({ state: 'hidden' })

    await switchOnAndTest(page, false)
    await dialog.waitFor()
    await page.keyboard.press('Escape')
    await dialog.waitFor({ state: 'hidden' })
    expect(sent).toEqual([])
    expect(await queryTree(page, 'SELECT * FROM ai_usage')).toEqual([])

    await switchOnAndTest(page, false)
    await dialog.getByRole('button', { name: 'Versturen' }).click()
    await page.getByText('De verbinding met de AI-aanbieder werkt').waitFor()
    expect(sent).toMatchObject([{ path: '/v1/messages', body: { model: 'claude-sonnet-5-5', max_tokens: 10 } }])
    expect(await queryTree(page, 'SELECT feature, model, input_tokens, output_tokens, payload_hash, payload_json FROM ai_usage')).toEqual([
      {
        feature: 'connection-test',
        model: 'claude-sonnet-5-5',
        input_tokens: 14,
        output_tokens: 1,
        payload_hash: createHash('sha256').update(testText).digest('hex'),
        payload_json: null,
      },
    ])
    await context.close()
  })
})
