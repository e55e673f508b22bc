// AI in browser flows: switched on as the settings page does, with the provider
// answered by the test itself in place of the back end's key and request commands.
import type { Page, Route } from 'playwright-core'

/**
 * Answers every provider request with `reply` (an Anthropic message), or with what
 * `reply` gives for the request when it is a function; gives the bodies sent to `ai_http`.
 */
export async function fakeAiProvider(page: Page, reply: unknown): Promise<unknown[]> {
  const answerTo = typeof reply === 'function' ? (reply as (request: unknown) => unknown) : () => reply
  const sent: unknown[] = []
  await page.route(
    (url) => url.pathname.endsWith('/ipc/ai_key_status'),
    (route: Route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ present: true }) }),
  )
  await page.route(
    (url) => url.pathname.endsWith('/ipc/ai_http'),
    async (route: Route) => {
      const request = JSON.parse(route.request().postData() ?? '{}').request
      sent.push(request)
      const body = JSON.stringify(answerTo(request))
      await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ status: 200, body }) })
    },
  )
  return sent
}

/** An Anthropic answer through the answer tool, as a request with a schema gets it. */
export const toolAnswer = (input: unknown, usage = { input_tokens: 900, output_tokens: 80 }) => ({
  content: [{ type: 'tool_use', name: 'answer', input }],
  usage,
  stop_reason: 'tool_use',
})

/** Switches AI on for the user and the open tree. */
export async function switchAiOn(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
    ai.globalEnabled = true
    await ai.setTreeEnabled(true)
  })
}
