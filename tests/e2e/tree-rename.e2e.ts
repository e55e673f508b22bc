// Renaming the open tree: the rename is a command of the tree's bus, so the change
// log keeps it and undo brings the old name back; the File menu and Ctrl+Z reach both.
import { join } from 'node:path'
import type { Browser } from 'playwright-core'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { startBackend, type RunningBackend } from '../support/backend'
import { launchChromium } from '../support/browser'
import { createTreeFromStart } from './support/newTree'
import { callBackend, openMainPage } from './support/page'

let backend: RunningBackend
let browser: Browser

beforeAll(async () => {
  backend = await startBackend()
  browser = await launchChromium()
})

afterAll(async () => {
  await browser?.close()
  await backend?.stop()
})

/** The tree's change log as a second connection reads it. */
async function changeLog(treePath: string): Promise<{ command_type: string; command_label: string; undone: number }[]> {
  const tree = await callBackend<string>(backend, 'open_tree', { path: treePath })
  try {
    return await callBackend(backend, 'query', { tree, sql: 'SELECT command_type, command_label, undone FROM changes ORDER BY seq', params: [] })
  } finally {
    await callBackend(backend, 'close_tree', { tree })
  }
}

describe('renaming a tree', () => {
  it('logs the rename and undo restores the old name', async () => {
    const folder = join(backend.home, 'Documents')
    const treePath = `${folder}/Familie Jansen.verdalin`
    const { context, page } = await openMainPage(browser, backend)

    await createTreeFromStart(page, backend, folder, 'Familie Jansen')

    await page.getByRole('button', { name: 'Bestand' }).click()
    await page.getByRole('menuitem', { name: 'Stamboom hernoemen…' }).click()
    const rename = page.getByRole('dialog', { name: 'Stamboom hernoemen…' })
    expect(await rename.getByLabel('Naam').inputValue()).toBe('Familie Jansen')
    await rename.getByLabel('Naam').fill('Familie Visser')
    await rename.getByRole('button', { name: 'Opslaan' }).click()
    await page.getByRole('heading', { level: 1, name: 'Familie Visser' }).waitFor()
    expect(await changeLog(treePath)).toEqual([
      { command_type: 'tree.rename', command_label: 'Stamboom hernoemd: Familie Jansen → Familie Visser', undone: 0 },
    ])

    await page.keyboard.press('Control+z')
    await page.getByRole('heading', { level: 1, name: 'Familie Jansen' }).waitFor()
    expect((await changeLog(treePath)).map((row) => row.undone)).toEqual([1])
    await context.close()
  })
})
