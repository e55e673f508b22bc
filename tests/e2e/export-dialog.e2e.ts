// Exporting a tree as GEDCOM the way a person does: from the File menu, through the
// export dialog, into a file with a media folder beside it.
import { existsSync } from 'node:fs'
import { mkdir, readFile, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage, queueDialogAnswers } from './support/page'
import { gradientPng } from './support/pngFile'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, seedTree } from './support/treeData'

const session = useSession()
const documents = () => join(session.backend.home, 'Documents')

const stamp = '2026-01-01T00:00:00Z'

async function openExportDialog(page: Page) {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'GEDCOM exporteren…' }).click()
  const dialog = page.getByTestId('export-dialog')
  await dialog.waitFor()
  return dialog
}

describe('the export dialog', () => {
  it('writes the chosen parts of the tree with its media folder, and refuses a scope without its person', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, documents(), 'Familie Post')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const treePath: string = await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.path)
    await mkdir(join(treePath, 'media'), { recursive: true })
    await writeFile(join(treePath, 'media', 'foto.png'), gradientPng(40, 30, 2))
    await seedTree(page, [
      ...person('anna', 'Anna', 'Post'),
      ...person('jan', 'Jan', 'Post'),
      ...person('lotte', 'Lotte', 'Geheim'),
      ['INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)', ['d1', 'person', 'anna', 'DEAT', 'exact', '1901-02-03', stamp, stamp]],
      ['INSERT INTO facts (id, owner_type, owner_id, type, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)', ['d2', 'person', 'jan', 'DEAT', stamp, stamp]],
      ['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['r1', 'jan', 'anna', stamp, stamp]],
      ['INSERT INTO media (id, file_name, original_name, mime, created_at) VALUES (?, ?, ?, ?, ?)', ['m1', 'foto.png', 'foto.png', 'image/png', stamp]],
      ['INSERT INTO media_links (id, media_id, target_type, target_id) VALUES (?, ?, ?, ?)', ['ml1', 'm1', 'person', 'anna']],
    ])

    // Nobody current, so the person scopes have no one to start from.
    await leaveNobodyCurrent(page)
    const dialog = await openExportDialog(page)
    const version = dialog.getByTestId('export-version')
    expect(await version.locator('option').allTextContents()).toEqual(['GEDCOM 5.5.1 (Aldfaer)', 'GEDCOM 7.0'])
    await version.selectOption('7.0')
    expect(await dialog.getByTestId('export-witnesses').locator('option[value=witn]').isDisabled()).toBe(true)
    // A group cannot be chosen while the tree has none.
    expect(await dialog.getByTestId('export-scope').locator('option[value=group]').isDisabled()).toBe(true)

    // Ancestors without a selected person: refused before any file is asked for.
    await dialog.getByTestId('export-scope').selectOption('ancestors')
    await dialog.getByText('Selecteer eerst een persoon.').waitFor()
    await dialog.getByTestId('export-generations').waitFor()
    await dialog.getByTestId('export-run').click()
    await dialog.getByText('Selecteer eerst een persoon.').waitFor()

    await dialog.getByTestId('export-scope').selectOption('all')
    await version.selectOption('5.5.1')
    await dialog.getByTestId('export-privacy').selectOption('omit')
    await screenshot(dialog, 'export-dialog-chromium.png')

    const target = join(documents(), 'uitvoer', 'familie.ged')
    await mkdir(join(documents(), 'uitvoer'), { recursive: true })
    await queueDialogAnswers(session.backend, [target])
    await dialog.getByTestId('export-run').click()
    await page.getByText('2 personen geëxporteerd').waitFor()
    await dialog.waitFor({ state: 'detached' })

    const bytes = await readFile(target)
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf])
    const text = bytes.subarray(3).toString('utf8')
    expect(text).toContain('1 FILE familie.ged')
    expect(text).toContain('1 NAME Anna /Post/')
    expect(text).not.toContain('Geheim')
    expect(text).toContain('1 FILE media/foto.png')
    expect(existsSync(join(documents(), 'uitvoer', 'media', 'foto.png'))).toBe(true)

    // The dialog shows the last choices again; a failing write ends as its error line.
    const again = await openExportDialog(page)
    expect(await again.getByTestId('export-privacy').inputValue()).toBe('omit')
    await queueDialogAnswers(session.backend, ['/proc/verboden.ged'])
    await again.getByTestId('export-run').click()
    await again.getByTestId('export-error').waitFor()
    await context.close()
  })
})
