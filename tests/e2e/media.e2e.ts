// The media of a tree as a person meets them: files attached once per content, the
// list of thumbnails with its marks for missing files, relinking, the viewer, deleting
// with undo, and a long list that scrolls with each thumbnail made once.
import { existsSync } from 'node:fs'
import { mkdir, unlink, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { gradientPng } from './support/pngFile'
import { useSession } from './support/session'

const session = useSession()

const documents = () => join(session.backend.home, 'Documents')
const mediaList = (page: Page) => page.locator('[data-tour=media-list]')
const card = (page: Page, id: string) => mediaList(page).locator(`[data-media-id="${id}"]`)
const viewer = (page: Page) => page.getByTestId('media-viewer')

async function openTree(page: Page, name: string): Promise<string> {
  await createTreeFromStart(page, session.backend, documents(), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  return page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.path)
}

async function openMediaList(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Media', exact: true }).click()
  await mediaList(page).waitFor()
}

/** Attaches files through the page's media store, as the person card does. */
async function attach(page: Page, paths: string[], target: { type: string; id: string }): Promise<void> {
  await page.evaluate(
    ([paths, target]) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('media').attach(paths, target),
    [paths, target] as const,
  )
}

const cardIds = (page: Page) => mediaList(page).locator('[data-media-id]').evaluateAll((cards) => cards.map((c) => c.getAttribute('data-media-id')))

describe('the media of a tree', () => {
  it('records a picture once, marks a missing file until it is relinked, shows files in the viewer, and deletes with undo', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTree(page, 'Familie Post')
    const anna = { type: 'person', id: 'anna' }
    const photo = join(documents(), 'trouwfoto.png')
    await writeFile(photo, gradientPng(120, 80, 3))
    await writeFile(join(documents(), 'akte.pdf'), '%PDF-1.4\n%%EOF\n')
    await writeFile(join(documents(), 'lied.mp3'), Buffer.alloc(64))
    await attach(page, [photo, join(documents(), 'akte.pdf'), join(documents(), 'lied.mp3')], anna)

    // The same picture to the same person again: refused; to someone else: linked with the notice.
    await attach(page, [photo], anna)
    await page.getByText('Er ging iets mis: this file is already linked here').waitFor()
    await attach(page, [photo], { type: 'person', id: 'piet' })
    await page.getByText('trouwfoto.png stond al in deze stamboom en is gekoppeld.').waitFor()

    await openMediaList(page)
    const items = mediaList(page).getByRole('listitem')
    await expect.poll(() => items.count()).toBe(3)
    const picture = items.filter({ hasText: 'trouwfoto.png' })
    await picture.getByText('2× gebruikt').waitFor()
    await picture.locator('img').waitFor()
    expect(await items.filter({ hasText: 'akte.pdf' }).locator('[data-thumb-placeholder] svg').count()).toBe(1)

    // The viewer steps round both ends and zooms the picture; a PDF shows in a frame, a sound plays.
    await picture.getByRole('button', { name: 'trouwfoto.png' }).click()
    const position = viewer(page).getByTestId('media-position')
    expect((await position.textContent())?.trim()).toBe('3 / 3')
    await viewer(page).locator('img').waitFor()
    await page.keyboard.press('+')
    await page.keyboard.press('+')
    expect(await viewer(page).locator('img').getAttribute('style')).toContain('scale(1.5625)')
    await page.keyboard.press('ArrowRight')
    expect((await position.textContent())?.trim()).toBe('1 / 3')
    await viewer(page).locator('audio').waitFor()
    await page.keyboard.press('ArrowRight')
    await viewer(page).locator('iframe[title=PDF]').waitFor()
    await page.keyboard.press('ArrowRight')
    expect(await viewer(page).locator('img').getAttribute('style')).toContain('scale(1)')
    await page.keyboard.press('Escape')
    await viewer(page).waitFor({ state: 'detached' })

    // A file gone from the media folder is marked when the window gets the focus, and relinked from the disk.
    const [pictureId] = await picture.evaluateAll((cards) => cards.map((c) => c.getAttribute('data-media-id')))
    const fileName = await page.evaluate(
      (id) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.db.query('SELECT file_name FROM media WHERE id = ?', [id]),
      pictureId,
    )
    const stored = join(documents(), 'Familie Post.verdalin', 'media', fileName[0].file_name)
    await unlink(stored)
    await page.evaluate(() => window.dispatchEvent(new Event('focus')))
    await card(page, pictureId!).and(page.locator('[data-missing]')).waitFor()
    expect(await card(page, pictureId!).getByRole('button', { name: 'Nu ophalen' }).count()).toBe(0)
    await queueDialogAnswers(session.backend, [photo])
    await card(page, pictureId!).getByRole('button', { name: 'Bestand zoeken' }).click()
    await card(page, pictureId!).and(page.locator(':not([data-missing])')).waitFor()
    expect(existsSync(stored)).toBe(true)

    // Deleting takes the record from both persons; one undo brings it back with its links.
    await card(page, pictureId!).getByRole('button', { name: 'Bestand verwijderen' }).click()
    await expect.poll(() => items.count()).toBe(2)
    expect(existsSync(stored)).toBe(true)
    await page.locator('body').press('Control+z')
    await expect.poll(() => items.count()).toBe(3)
    await card(page, pictureId!).getByText('2× gebruikt').waitFor()
    await context.close()
  })

  it('lists the 2,000 newest of 5,000 records, builds only the rows in view and makes each thumbnail once', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const treePath = await openTree(page, 'Familie Groot')
    const count = 5000
    await mkdir(join(treePath, 'media'), { recursive: true })
    for (let i = 1; i <= count; i++) await writeFile(join(treePath, 'media', `f${String(i).padStart(5, '0')}.png`), gradientPng(96, 64, i))
    await page.evaluate(async (count) => {
      const db = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.db
      await db.executeBatch([
        {
          sql:
            'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ' +
            "INSERT INTO media (id, file_name, original_name, mime, width, height, publish, created_at) " +
            "SELECT printf('m%05d', i), printf('f%05d.png', i), printf('foto %d.png', i), 'image/png', 96, 64, 1, printf('2026-01-01T00:%05d', i) FROM n",
          params: [count],
        },
      ])
    }, count)

    const fetched = new Map<string, number>()
    page.on('request', (request) => {
      const url = new URL(request.url())
      if (url.pathname === '/asset') fetched.set(url.searchParams.get('path')!, (fetched.get(url.searchParams.get('path')!) ?? 0) + 1)
    })
    await openMediaList(page)
    await card(page, 'm05000').locator('img').waitFor()
    const built = await cardIds(page)
    expect(built.length).toBeGreaterThan(8)
    expect(built.length).toBeLessThan(200)

    // Down a few screens, each waited for, then to the end and back to the top.
    const scrollBy = (screens: number) => mediaList(page).evaluate((el, screens) => (el.scrollTop += el.clientHeight * screens), screens)
    for (let step = 0; step < 4; step++) {
      await scrollBy(1)
      const ids = await cardIds(page)
      await card(page, ids[ids.length - 1]!).locator('img').waitFor()
    }
    await mediaList(page).evaluate((el) => (el.scrollTop = el.scrollHeight))
    await card(page, 'm03001').locator('img').waitFor()
    expect(await card(page, 'm03000').count()).toBe(0)
    await mediaList(page).evaluate((el) => (el.scrollTop = 0))
    await card(page, 'm05000').locator('img').waitFor()
    for (const id of await cardIds(page)) await card(page, id!).locator('img').waitFor()

    const counts = [...fetched.values()]
    expect(counts.length).toBeGreaterThan(built.length)
    expect(counts.every((n) => n === 1)).toBe(true)
    expect((await cardIds(page)).length).toBeLessThan(200)
    await context.close()
  })
})
