// The AI page of the settings window as a person uses it: switching AI on, storing a key
// (kept in memory by the test build), testing the connection, the tree's budget, choosing
// Claude Code through a program of their own and Codex after its warning, and clearing the
// key again. Once AI is on, the AI parts of the search and duplicates panels appear.
import { chmodSync, mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { queryTree } from './support/treeData'

const session = useSession()

const testKey = 'sk-ant-e2e-4f9c2b'

/** A stand-in for Claude Code: answers its version and that it is logged in. */
function fakeClaudeProgram(home: string): string {
  const folder = join(home, 'tools')
  mkdirSync(folder, { recursive: true })
  const program = join(folder, 'claude')
  writeFileSync(
    program,
    [
      '#!/bin/sh',
      'if [ "$1" = "--version" ]; then echo "9.9.9 (Claude Code)"; exit 0; fi',
      'if [ "$1" = "auth" ]; then echo \'{"loggedIn": true}\'; exit 0; fi',
      'exit 1',
      '',
    ].join('\n'),
  )
  chmodSync(program, 0o755)
  return program
}

/** Answers provider requests here; the key commands stay the back end's own. */
async function answerProvider(page: Page): Promise<unknown[]> {
  const sent: unknown[] = []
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

async function menu(page: Page, menuName: string, item: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: menuName, exact: true }).click()
  await page.getByRole('menuitem', { name: item }).click()
}

async function treeAiSettings(page: Page): Promise<Record<string, unknown>> {
  const [row] = await queryTree(page, "SELECT value FROM settings WHERE key = 'ai'")
  return JSON.parse(String(row!.value))
}

describe('the AI settings page', () => {
  it('switches AI on, stores and clears a key, sets the budget and chooses a connection', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const sent = await answerProvider(page)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()

    await menu(page, 'Bestand', 'Instellingen…')
    await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'AI', exact: true }).click()
    const section = page.getByTestId('ai-section')
    await section.getByRole('heading', { name: 'AI (optioneel)' }).waitFor()
    expect(await section.getByRole('radiogroup').count()).toBe(0)

    await section.getByLabel('AI gebruiken in Verdalin').check()
    const keyState = section.getByTestId('ai-key-state')
    await expect.poll(() => keyState.textContent()).toBe('Nog geen sleutel opgeslagen.')

    // The key goes to the back end; the page only learns that one is stored.
    const keyField = section.getByLabel('API-sleutel (Anthropic)')
    await keyField.fill(`  ${testKey}  `)
    await section.getByRole('button', { name: 'Opslaan' }).click()
    await expect.poll(() => keyState.textContent()).toBe('Sleutel opgeslagen in de sleutelbos (••••••••)')
    expect(await keyField.inputValue()).toBe('')
    expect(await page.content()).not.toContain(testKey)
    expect(await page.evaluate(() => JSON.stringify(localStorage))).not.toContain(testKey)

    // The tree's own switch, then its budget: a negative amount is stored as 0.
    const testButton = section.getByRole('button', { name: 'Verbinding testen' })
    expect(await testButton.isDisabled()).toBe(true)
    await section.getByLabel('AI gebruiken voor "Familie Visser"').check()
    const budget = section.getByLabel('Maandbudget (€)')
    await budget.fill('-3')
    await budget.press('Tab')
    await expect.poll(async () => (await treeAiSettings(page)).monthlyBudgetEur).toBe(0)
    expect(await budget.inputValue()).toBe('0')
    await section.getByLabel('Bevestigen boven (€ per actie)').fill('2.5')
    await section.getByLabel('Bevestigen boven (€ per actie)').press('Tab')
    await expect.poll(() => treeAiSettings(page)).toMatchObject({ monthlyBudgetEur: 0, confirmAboveEur: 2.5, model: 'claude-sonnet-5-5' })
    await section.locator('#ai-tree-model').selectOption({ label: 'Claude Haiku 5.5' })
    await expect.poll(async () => (await treeAiSettings(page)).model).toBe('claude-haiku-5-5')
    expect(await section.getByTestId('ai-spent').innerText()).toMatch(/^Deze maand: €\s0,00 van €\s0,00$/)
    const statusItem = page.locator('[data-testid=status-row] [data-status=ai]')
    await expect.poll(() => statusItem.innerText()).toMatch(/^AI €\s0,00 \/ €\s0,00$/)
    // Once AI is on, the AI menu leads back to this page from any other.
    await page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'Weergave' }).click()
    await page.locator('[data-tour=menubar]').getByRole('button', { name: 'AI', exact: true }).click()
    await page.getByRole('menuitem', { name: 'AI-instellingen…' }).click()
    await section.waitFor()
    await screenshot(page, 'ai-settings-api.png')

    // With a key and AI on for the tree, the connection can be tested.
    await testButton.click()
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await page.getByText('De verbinding met de AI-aanbieder werkt').waitFor()
    expect(sent).toMatchObject([{ path: '/v1/messages', body: { model: 'claude-haiku-5-5' } }])

    // Claude Code through a program the person chose: found, logged in, and no budget.
    await section.locator('[data-connection=claudeCli]').getByRole('radio').click()
    const status = section.getByTestId('cli-status')
    const program = fakeClaudeProgram(session.backend.home)
    await queueDialogAnswers(session.backend, [program])
    await section.getByRole('button', { name: 'Pad kiezen' }).click()
    await expect.poll(() => status.locator('p').allInnerTexts()).toEqual([`Gevonden: versie 9.9.9 (Claude Code) (${program})`, 'Ingelogd.', `Eigen pad: ${program}`])
    expect(await section.getByLabel('Maandbudget (€)').count()).toBe(0)
    expect(await section.locator('#ai-tree-model').count()).toBe(0)
    expect(await section.getByTestId('ai-spent').innerText()).toBe('Via je abonnement: geen kosten per vraag en geen maandbudget.')
    expect(await statusItem.innerText()).toBe('AI via abonnement')
    expect(await testButton.isEnabled()).toBe(true)
    await screenshot(page, 'ai-settings-claude-code.png')

    // Codex only after its warning; the connection stays until it is accepted.
    const codex = section.locator('[data-connection=codexCli]')
    await codex.getByRole('radio').click()
    await codex.getByText('Let op: Codex is een agent').waitFor()
    expect(await section.locator('[data-connection=claudeCli]').getByRole('radio').isChecked()).toBe(true)
    await codex.getByRole('button', { name: 'Codex toch gebruiken' }).click()
    await codex.getByText('Model: ChatGPT (via Codex, je ChatGPT-abonnement bij OpenAI)').waitFor()
    expect(await codex.getByRole('radio').isChecked()).toBe(true)
    const prefs = await page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.ai.v1') ?? '{}'))
    expect(prefs).toMatchObject({ enabled: true, connection: 'codexCli', codexAck: true, cliPath: program })

    // Back to the API key, which is still stored; clearing it leaves nothing.
    await section.locator('[data-connection=api]').getByRole('radio').click()
    await expect.poll(() => keyState.textContent()).toBe('Sleutel opgeslagen in de sleutelbos (••••••••)')
    await section.getByRole('button', { name: 'Wissen' }).click()
    await expect.poll(() => keyState.textContent()).toBe('Nog geen sleutel opgeslagen.')
    expect(await testButton.isDisabled()).toBe(true)

    // AI on shows the AI parts of the other panels.
    await page.keyboard.press('Control+f')
    const search = page.locator('[data-panel=search]')
    await search.getByRole('tab', { name: 'Zoekopdracht' }).click()
    await search.getByRole('textbox', { name: 'Zoeken in gewone taal' }).waitFor()
    await menu(page, 'Extra', 'Dubbelen')
    await page.locator('[data-panel=duplicates]').getByRole('button', { name: 'Beoordeel top 10 met AI' }).waitFor()
    await context.close()
  })
})
