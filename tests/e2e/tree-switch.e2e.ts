// Opening another tree while one is open, as a person switches between trees: no panel
// keeps the former tree. The search panel's hits are the new tree's, the media list asks
// for none of the former tree's files, the comparison's "Van" names a moment of the new
// tree; and a media record that never got a file is never asked for.
import { mkdir, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { loggedCommand, snapshotAfter } from './support/changeLog'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { gradientPng } from './support/pngFile'
import { useSession } from './support/session'
import { person, seedTree, type Statement } from './support/treeData'

const session = useSession()

const documents = () => join(session.backend.home, 'Documents')
const rebuiltIndex: Statement[] = searchIndexRebuildStatements().map(({ sql, params }) => [sql, params ?? []])
const searchPanel = (page: Page) => page.locator('[data-panel=search]')
const hitNames = async (page: Page) => (await searchPanel(page).locator('[data-section=person] li').allTextContents()).map((text) => text.replace(/\s+/g, ' ').trim())
const mediaList = (page: Page) => page.locator('[data-tour=media-list]')
const treePath = (page: Page) => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.path as string)

async function fromMenu(page: Page, menu: string, item: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: menu, exact: true }).click()
  await page.getByRole('menuitem', { name: item, exact: typeof item === 'string' }).click()
}

/** A picture in the tree's media folder with its record, and a record whose file never arrived. */
async function media(page: Page, prefix: string): Promise<Statement[]> {
  const folder = join(await treePath(page), 'media')
  await mkdir(folder, { recursive: true })
  await writeFile(join(folder, `${prefix}.png`), gradientPng(64, 48, prefix.length))
  const record = "INSERT INTO media (id, file_name, original_name, mime, width, height, publish, created_at) VALUES (?, ?, ?, 'image/png', 64, 48, 1, '2026-01-01T00:00:00Z')"
  return [
    [record, [`${prefix}-m`, `${prefix}.png`, `${prefix}.png`]],
    [record, [`${prefix}-gone`, '', `${prefix}-zoek.png`]],
  ]
}

/** `commands` logged commands and a snapshot after the last: the trees' moments differ by their number. */
function moments(personId: string, commands: number): Statement[] {
  const stamp = '2026-01-01T00:00:00.000Z'
  return [
    ...Array.from({ length: commands }, (_, n) =>
      loggedCommand(`c${n}`, 'person.update', `Persoon gewijzigd ${n}`, stamp, [{ table: 'persons', rowId: personId, op: 'update', before: { id: personId }, after: { id: personId } }]),
    ).flat(),
    snapshotAfter('s1', `Stand ${personId}`, `c${commands - 1}`, stamp),
  ]
}

describe('switching trees', () => {
  it('leaves no panel on the former tree and asks for no file of it, nor for a file without a name', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const assets: string[] = []
    page.on('request', (request) => {
      const url = new URL(request.url())
      if (url.pathname === '/asset') assets.push(url.searchParams.get('path') ?? '')
    })

    await createTreeFromStart(page, session.backend, documents(), 'Familie Nieuw')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const newTree = await treePath(page)
    await seedTree(page, [...person('nieuw', 'Jan', 'Nieuwland'), ...moments('nieuw', 1), ...(await media(page, 'nieuw')), ...rebuiltIndex])

    await fromMenu(page, 'Bestand', /^Nieuwe stamboom/)
    const dialog = page.getByRole('dialog', { name: 'Nieuwe stamboom' })
    await dialog.getByLabel('Naam').fill('Familie Oud')
    await queueDialogAnswers(session.backend, [documents()])
    await dialog.getByRole('button', { name: 'Kies map…' }).click()
    await dialog.getByText(documents()).waitFor()
    await dialog.getByRole('button', { name: 'Aanmaken' }).click()
    await dialog.waitFor({ state: 'detached' })
    await expect.poll(() => treePath(page)).not.toBe(newTree)
    const oldTree = await treePath(page)
    await seedTree(page, [...person('oud', 'Jan', 'Oudeman'), ...moments('oud', 3), ...(await media(page, 'oud')), ...rebuiltIndex])

    await fromMenu(page, 'Venster', 'Media')
    await mediaList(page).locator('img').waitFor()
    await fromMenu(page, 'Venster', 'Vergelijken')
    const from = page.locator('[data-panel=diff] select[data-moment=from]')
    await expect.poll(() => from.inputValue()).not.toBe('')
    const oldMoment = await from.inputValue()
    await fromMenu(page, 'Bewerken', /^Zoeken(?! en)/)
    await searchPanel(page).getByRole('searchbox').fill('Jan')
    await expect.poll(() => hitNames(page)).toEqual([expect.stringContaining('Jan Oudeman')])
    expect(assets.filter((path) => path.startsWith(oldTree))).toEqual([join(oldTree, 'media', 'oud.png')])

    const before = assets.length
    await queueDialogAnswers(session.backend, [newTree])
    await fromMenu(page, 'Bestand', /^Stamboom openen/)
    await expect.poll(() => treePath(page)).toBe(newTree)

    // The search runs again in this tree; a hit of the former one would open nobody.
    await expect.poll(() => hitNames(page)).toEqual([expect.stringContaining('Jan Nieuwland')])
    await fromMenu(page, 'Venster', 'Vergelijken')
    await expect.poll(() => from.inputValue()).not.toBe('')
    expect(await from.inputValue()).not.toBe(oldMoment)
    expect(await from.locator('option:checked').count()).toBe(1)
    await fromMenu(page, 'Venster', 'Media')
    await mediaList(page).locator('img').waitFor()
    expect(assets.slice(before)).toEqual([join(newTree, 'media', 'nieuw.png')])
    // Neither tree's record without a file was ever asked for by the folder's own name.
    expect(assets.filter((path) => path.endsWith('/media/') || path.endsWith('/media'))).toEqual([])
    await context.close()
  })
})
