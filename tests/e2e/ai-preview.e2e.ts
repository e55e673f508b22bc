// The payload preview of an AI request as a person meets it: the connection test shows
// exactly what would be sent, with model and cost; cancelling or closing sends and books
// nothing, sending books the request. The provider is answered by the test itself.
import { createHash } from 'node:crypto'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree } from './support/treeData'

const session = useSession()

const testText = 'Reply with the single word OK.'

const okReply = { content: [{ type: 'text', text: 'OK' }], usage: { input_tokens: 14, output_tokens: 1 }, stop_reason: 'end_turn' }

const fakeProvider = (page: Page, reply: unknown = okReply) => fakeAiProvider(page, reply)

/** Starts the settings page's connection test without waiting for it. */
async function testConnection(page: Page): Promise<void> {
  await page.evaluate(() => void (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai').testConnection())
}

describe('the payload preview', () => {
  it('shows the request, sends nothing when cancelled or closed, and books the request once sent', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await fakeProvider(page)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Smit')
    await page.locator('.dockview-theme-verdalin').waitFor()

    await switchAiOn(page)
    await testConnection(page)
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

    await testConnection(page)
    await dialog.waitFor()
    await page.keyboard.press('Escape')
    await dialog.waitFor({ state: 'hidden' })
    expect(sent).toEqual([])
    expect(await queryTree(page, 'SELECT * FROM ai_usage')).toEqual([])

    await testConnection(page)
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

  it('turns a sentence into the query being edited after the sentence preview; the search runs only from the builder', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const answer = {
      content: [
        {
          type: 'tool_use',
          name: 'answer',
          input: { match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }], untranslated: ['liefst rijk'], explanation: 'Alle vrouwen.' },
        },
      ],
      usage: { input_tokens: 1200, output_tokens: 60 },
      stop_reason: 'tool_use',
    }
    const sent = await fakeProvider(page, answer)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Bakker')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...person('anna', 'Anna', 'Bakker'), ...person('jan', 'Jan', 'Bakker'), ['UPDATE persons SET sex = ? WHERE id = ?', ['F', 'anna']]])
    await switchAiOn(page)

    const panel = page.locator('[data-panel=search]')
    await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Zoeken Ctrl+F', exact: true }).click()
    await panel.getByRole('tab', { name: 'Zoekopdracht' }).click()
    const sentence = panel.getByRole('textbox', { name: 'Zoeken in gewone taal' })
    const translate = panel.getByRole('button', { name: 'Vertaal naar zoekopdracht' })
    await sentence.fill('   ')
    expect(await translate.isDisabled()).toBe(true)
    await sentence.fill('alle  vrouwen, liefst rijk')
    await translate.click()

    const dialog = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await dialog.waitFor()
    expect(await dialog.locator('[data-preview-payload]').textContent()).toBe('{\n  "sentence": "alle vrouwen, liefst rijk"\n}')
    await dialog.getByText('Deze zin gaat ongewijzigd naar de AI-aanbieder.', { exact: false }).waitFor()
    await screenshot(page, 'ai-sentence-preview.png')
    await dialog.getByRole('button', { name: 'Versturen' }).click()

    const result = panel.locator('[data-testid=nl-search] [role=status]')
    await result.getByText('Zo is de zin vertaald: Alle vrouwen.').waitFor()
    expect(await result.innerText()).toContain("Kon niet vertalen: 'liefst rijk'")
    expect(await result.innerText()).toContain('Controleer de voorwaarden hierboven')
    const condition = panel.locator('[data-query-condition]')
    expect(await condition.count()).toBe(1)
    expect(await condition.getByLabel('Veld', { exact: true }).inputValue()).toBe('sex')
    expect(await panel.getByTestId('search-query-count').count()).toBe(0)
    await screenshot(page, 'ai-sentence-translated.png')

    await panel.getByRole('button', { name: 'Zoeken', exact: true }).click()
    await panel.getByTestId('search-query-count').getByText('1 resultaten').waitFor()
    expect(sent).toHaveLength(1)
    expect(await queryTree(page, 'SELECT feature, status FROM ai_runs')).toEqual([{ feature: 'nlSearch', status: 'done' }])
    await context.close()
  })

  it('shows a screenshot going along with a question, and stops asking once the user ticks the box', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await fakeProvider(page)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Dijkstra')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await switchAiOn(page)
    const ask = () =>
      page.evaluate(() => {
        const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
        // A one-pixel picture as the screenshot.
        const pixel = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg=='
        const estimate = { model: 'claude-sonnet-5-5', inputTokens: 900, outputTokens: 500, costEur: 0.01 }
        const images = [{ mediaType: 'image/png', data: pixel, width: 1, height: 1 }]
        return ai.confirmAssistant('assistant', { payload: 'Wat zie ik hier?', estimate, aboveLimit: false, step: 'answer', images }) as Promise<boolean>
      })

    const first = ask()
    const dialog = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await dialog.getByRole('img', { name: 'Afbeelding 1 die wordt verstuurd' }).waitFor()
    await dialog.getByText('Er gaat een schermafbeelding mee', { exact: false }).waitFor()
    await dialog.getByRole('checkbox', { name: 'Niet meer vragen bij een schermafbeelding' }).check()
    await screenshot(page, 'ai-image-preview.png')
    await dialog.getByRole('button', { name: 'Versturen' }).click()
    expect(await first).toBe(true)
    await dialog.waitFor({ state: 'hidden' })

    // Asked again: it goes without a preview, and the choice is kept for the next start.
    expect(await ask()).toBe(true)
    expect(await dialog.count()).toBe(0)
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('verdalin.ai.v1'))) ?? '{}')).toMatchObject({ enabled: true, skipImagePreview: true })
    await context.close()
  })
})
