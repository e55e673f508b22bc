// The sources, media and notes tabs of the person card as a person uses them, each on a
// small tree made by the test: citing, editing and removing sources with undo, web links
// with their previews, files dropped and pasted, and notes with their addresses.
import type { Page, Route } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { errorToast, loggedLabels, openCard, undo } from './support/personCard'
import { gradientPng } from './support/pngFile'
import { useSession } from './support/session'
import { citation, fact, person, queryTree, seedTree, source } from './support/treeData'

const session = useSession()

const citationsOf = (page: Page) => queryTree(page, 'SELECT s.title, c.page, c.record_no, c.quality FROM citations c JOIN sources s ON s.id = c.source_id ORDER BY c.sort_order')

describe('the sources tab', () => {
  it('cites a source found or made with the picker, edits and removes the citation, each step undone', async () => {
    const { page, close } = await openCard(
      session,
      'Familie Bron',
      [...person('p1', 'Jan', 'Jansen'), fact('f1', 'person', 'p1', 'BIRT'), source('s1', 'BS Geboorte', { author: 'Gemeente Dokkum' }), source('s2', 'Doopboek', { abbreviation: 'DTB' }), citation('c9', 's2', 'fact', 'f1', 0, '7'), citation('c8', 's2', 'name', 'p1-name', 1)],
      'p1',
      'Bronnen',
    )
    const picker = page.getByRole('combobox', { name: 'Bron toevoegen' })
    // The keyboard: Tab reaches the picker, the arrows move over the rows, Enter picks.
    await picker.focus()
    await picker.fill('BS GEBOORTE')
    // The suggestions only, not the options of the card's selects.
    const options = page.getByRole('listbox').getByRole('option')
    await expect.poll(() => options.allTextContents()).toEqual(['BS GeboorteGemeente Dokkum'])
    await picker.fill('dtb')
    await expect.poll(() => options.allTextContents()).toEqual(['Doopboek', 'Nieuwe bron "dtb"'])
    await picker.press('ArrowDown')
    await picker.press('ArrowDown')
    expect(await options.nth(1).getAttribute('aria-selected')).toBe('true')
    await picker.press('Escape')
    await expect.poll(() => options.count()).toBe(0)
    await picker.fill('bs geb')
    await options.first().waitFor()
    await picker.press('Enter')
    await expect.poll(() => citationsOf(page)).toContainEqual({ title: 'BS Geboorte', page: null, record_no: null, quality: null })
    expect(await picker.inputValue()).toBe('')

    const row = page.locator('[data-citation]')
    await row.getByLabel('Pagina').fill('12')
    await row.getByLabel('Pagina').press('Tab')
    await expect.poll(async () => (await citationsOf(page)).find((c) => c.title === 'BS Geboorte')?.page).toBe('12')
    // Tab went on to the record number; Escape puts back what is stored and commits nothing.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Aktenr.')
    await page.keyboard.type('A-3')
    await page.keyboard.press('Escape')
    expect(await row.getByLabel('Aktenr.').inputValue()).toBe('')
    await row.getByLabel('Kwaliteit').selectOption({ label: 'Zeker' })
    await expect.poll(async () => (await citationsOf(page)).find((c) => c.title === 'BS Geboorte')?.quality).toBe(3)
    await undo(page)
    await expect.poll(async () => (await citationsOf(page)).find((c) => c.title === 'BS Geboorte')?.quality).toBe(null)
    // The tab reloads after the undo has been stored.
    await expect.poll(() => row.getByLabel('Kwaliteit').inputValue()).toBe('')

    // All citations of the person, its facts and names, by source title.
    await expect.poll(() => page.locator('[data-all-citations] li').allTextContents()).toEqual(['BS Geboorte · 12 · persoon', 'Doopboek · 7 · feit', 'Doopboek · naam'])
    await page.getByText('Alle bronvermeldingen (3)').waitFor()

    await row.getByRole('button', { name: 'Bronvermelding verwijderen' }).click()
    await expect.poll(() => row.count()).toBe(0)
    expect(await queryTree(page, 'SELECT id FROM sources ORDER BY title')).toEqual([{ id: 's1' }, { id: 's2' }])
    await undo(page)
    await expect.poll(() => row.count()).toBe(1)
    expect(await row.getByLabel('Pagina').inputValue()).toBe('12')

    // A new title makes the source and cites it: two steps in the change log.
    await picker.fill('  Bevolkingsregister ')
    await page.getByRole('option', { name: 'Nieuwe bron "Bevolkingsregister"' }).waitFor()
    await picker.press('Enter')
    await expect.poll(() => row.count()).toBe(2)
    expect((await loggedLabels(page)).slice(-2)).toEqual(['Bron toegevoegd: Bevolkingsregister', 'Bronvermelding toegevoegd'])
    await close()
  })
})

const noPreview = { status: null, title: null, description: null, imageFile: null, imageMime: null, imageHash: null, imageWidth: null, imageHeight: null }

/** Answers the page's preview fetches and opener calls in the test, and records them. */
async function stubOutside(page: Page, previews: Record<string, Record<string, unknown>>) {
  const opened: string[] = []
  const fetched: string[] = []
  await page.route(
    (url) => url.pathname.endsWith(`/ipc/${encodeURIComponent('plugin:opener|open_url')}`),
    async (route: Route) => {
      opened.push(JSON.parse(route.request().postData() ?? '{}').url)
      await route.fulfill({ status: 200, contentType: 'application/json', body: 'null' })
    },
  )
  await page.route(
    (url) => url.pathname.endsWith('/ipc/fetch_link_preview'),
    async (route: Route) => {
      const { url, linkId } = JSON.parse(route.request().postData() ?? '{}')
      fetched.push(url)
      const found: Record<string, unknown> = previews[url] ?? {}
      const preview = { ...noPreview, ...found, imageFile: found.imageFile ? `link-${linkId}.png` : null }
      await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(preview) })
    },
  )
  return { opened, fetched }
}

describe('the web links of a person', () => {
  it('stores a bare address as https with its preview, refuses another scheme, and opens only web addresses', async () => {
    const { page, close } = await openCard(
      session,
      'Familie Link',
      [
        ...person('p1', 'Jan', 'Jansen'),
        // A row as an import could bring it: a script address that must never be opened.
        ['INSERT INTO links (id, target_type, target_id, url, title, sort_order) VALUES (?, ?, ?, ?, ?, ?)', ['l0', 'person', 'p1', 'javascript:alert(1)', 'Oud', 0]],
      ],
      'p1',
      'Bronnen',
    )
    const outside = await stubOutside(page, {
      'https://example.org/a': { status: 200, title: 'Familie Jansen', description: 'Stamboom van de familie', imageFile: 'x', imageMime: 'image/png', imageHash: 'h1', imageWidth: 8, imageHeight: 8 },
      'https://example.org/weg': { status: 404 },
    })
    const field = page.getByRole('textbox', { name: 'Webadres plakken en Enter…' })
    const cards = page.locator('[data-link]')

    await field.fill('example.org/a')
    await field.press('Enter')
    await cards.filter({ hasText: 'Familie Jansen' }).waitFor()
    expect(await field.inputValue()).toBe('')
    const stored = await queryTree(page, "SELECT url, title, description, status, image_media_id FROM links WHERE id <> 'l0'")
    expect(stored).toEqual([{ url: 'https://example.org/a', title: 'Familie Jansen', description: 'Stamboom van de familie', status: 200, image_media_id: expect.any(String) }])

    // Refreshing again replaces the file of the link's own image record.
    await cards.filter({ hasText: 'Familie Jansen' }).getByRole('button', { name: 'Voorbeeld vernieuwen' }).click()
    await expect.poll(() => outside.fetched.length).toBe(2)
    await expect.poll(async () => (await loggedLabels(page)).at(-1)).toBe('Link vernieuwd')
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM media')).toEqual([{ n: 1 }])

    await field.fill('ftp://x')
    await field.press('Enter')
    await errorToast(page, 'a link must start with http:// or https://').waitFor()
    expect(await field.inputValue()).toBe('ftp://x')
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM links')).toEqual([{ n: 2 }])

    await field.fill('example.org/weg')
    await field.press('Enter')
    await cards.filter({ hasText: 'https://example.org/weg' }).getByText('niet bereikbaar').waitFor()
    expect(await cards.filter({ hasText: 'Familie Jansen' }).getByText('niet bereikbaar').count()).toBe(0)

    await cards.filter({ hasText: 'Familie Jansen' }).getByRole('button', { name: 'Familie Jansen' }).click()
    await expect.poll(() => outside.opened).toEqual(['https://example.org/a'])
    await cards.filter({ hasText: 'Oud' }).getByRole('button', { name: 'Link openen' }).last().click()
    await errorToast(page, 'a link must start with http:// or https://').nth(0).waitFor()
    expect(outside.opened).toEqual(['https://example.org/a'])

    await cards.filter({ hasText: 'https://example.org/weg' }).getByRole('button', { name: 'Link verwijderen' }).click()
    await expect.poll(() => cards.count()).toBe(2)
    await undo(page)
    await expect.poll(() => cards.count()).toBe(3)
    await close()
  })
})

/** Hands files to the page as a drop on the target, or as a paste in the window when no target is given. */
async function handFiles(page: Page, files: { name: string; type: string; base64: string }[], dropOn?: string): Promise<void> {
  await page.evaluate(
    ([files, dropOn]) => {
      const transfer = new DataTransfer()
      for (const file of files) {
        const bytes = Uint8Array.from(atob(file.base64), (c) => c.charCodeAt(0))
        transfer.items.add(new File([bytes], file.name, { type: file.type }))
      }
      if (!dropOn) {
        window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true }))
        return
      }
      const target = document.querySelector(dropOn)!
      for (const type of ['dragenter', 'dragover', 'drop']) target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }))
    },
    [files, dropOn] as const,
  )
}

const png = (name: string, seed: number) => ({ name, type: 'image/png', base64: gradientPng(40, 30, seed).toString('base64') })

describe('the media tab', () => {
  it('takes dropped and pasted pictures, reorders by dragging, and moves the primary mark', async () => {
    const { page, close } = await openCard(session, 'Familie Beeld', [...person('p1', 'Jan', 'Jansen')], 'p1', 'Media')
    await page.getByText('Sleep bestanden hierheen, plak een schermafbeelding (Ctrl+V) of kies Bestand toevoegen.').waitFor()
    const cards = page.locator('[data-media-card]')
    const order = () => queryTree<{ original_name: string; is_primary: number }>(page, "SELECT m.original_name, l.is_primary FROM media_links l JOIN media m ON m.id = l.media_id WHERE l.target_id = 'p1' ORDER BY l.sort_order")

    await handFiles(page, [png('a.png', 1), png('b.png', 2), { name: 'akte.pdf', type: 'application/pdf', base64: Buffer.from('%PDF-1.4\n%%EOF\n').toString('base64') }], '[data-tab=media]')
    await expect.poll(() => cards.count()).toBe(3)
    // A paste of text leaves the media alone; a pasted picture without a name gets one.
    await page.evaluate(() => {
      const transfer = new DataTransfer()
      transfer.setData('text/plain', 'geen plaatje')
      window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true }))
    })
    await handFiles(page, [png('', 3)])
    await expect.poll(() => cards.count()).toBe(4)
    expect((await order()).map((row) => row.original_name)).toEqual(['a.png', 'b.png', 'akte.pdf', 'Geplakte afbeelding.png'])
    await cards.nth(0).dragTo(cards.nth(2))
    await expect.poll(async () => (await order()).map((row) => row.original_name)).toEqual(['b.png', 'a.png', 'akte.pdf', 'Geplakte afbeelding.png'])

    await cards.nth(1).hover()
    await cards.nth(1).getByRole('button', { name: 'Als hoofdafbeelding instellen' }).click()
    await expect.poll(async () => (await order()).map((row) => row.is_primary)).toEqual([0, 1, 0, 0])
    expect(await cards.nth(1).getByRole('button', { name: 'Als hoofdafbeelding instellen' }).getAttribute('aria-pressed')).toBe('true')
    // Unlinking the primary picture hands the mark to the first one left.
    await cards.nth(1).getByRole('button', { name: 'Ontkoppelen' }).click()
    await expect.poll(async () => (await order()).map((row) => [row.original_name, row.is_primary])).toEqual([
      ['b.png', 1],
      ['akte.pdf', 0],
      ['Geplakte afbeelding.png', 0],
    ])
    // The unlinked picture dropped again under another name is only linked, with the notice.
    await handFiles(page, [png('kopie.png', 1)], '[data-tab=media]')
    await page.getByText('kopie.png stond al in deze stamboom en is gekoppeld.').waitFor()
    await expect.poll(() => cards.count()).toBe(4)

    const caption = cards.nth(0).getByLabel('Bijschrift')
    // With the focus anywhere in a card, not only on its buttons, the card shows them.
    await page.mouse.move(0, 0)
    const buttonsShown = (card: number) =>
      cards.nth(card).getByRole('button', { name: 'Ontkoppelen' }).evaluate((button) => getComputedStyle(button.parentElement!).opacity)
    await caption.focus()
    await expect.poll(() => buttonsShown(0)).toBe('1')
    expect(await buttonsShown(1)).toBe('0')
    await caption.fill('Bruiloft')
    await caption.press('Enter')
    await expect.poll(async () => (await queryTree(page, 'SELECT caption FROM media_links WHERE caption IS NOT NULL')).length).toBe(1)
    // A file's own title (as an import brings it) reads in an empty caption, and a caption of the link's own stands before it.
    await seedTree(page, [["UPDATE media SET title = 'Akte van overlijden' WHERE original_name IN ('akte.pdf', 'b.png')"]])
    await expect.poll(() => cards.nth(1).getByLabel('Bijschrift').getAttribute('placeholder')).toBe('Akte van overlijden')
    expect(await cards.nth(1).getByLabel('Bijschrift').inputValue()).toBe('')
    expect(await cards.nth(0).getByLabel('Bijschrift').inputValue()).toBe('Bruiloft')
    expect(await cards.nth(2).getByLabel('Bijschrift').getAttribute('placeholder')).toBe('Bijschrift')
    await cards.nth(0).getByRole('button', { name: 'Akte van overlijden' }).click()
    await page.getByTestId('media-viewer').waitFor()
    await close()
  })
})

describe('the notes tab', () => {
  it('keeps a general note and one per event, shows their addresses once, and deletes an emptied note', async () => {
    const { page, close } = await openCard(session, 'Familie Notitie', [...person('p1', 'Jan', 'Jansen')], 'p1', 'Notities')
    const general = page.getByLabel('Algemene notitie')
    await general.fill('Zie https://example.org/akte. Ook https://example.org/akte en HTTPS://EXAMPLE.ORG/B')
    // Plain Enter is a new line; Ctrl+Enter ends the edit.
    await general.press('Enter')
    await general.press('Control+Enter')
    await expect.poll(() => queryTree(page, 'SELECT field, text FROM notes')).toEqual([
      { field: null, text: 'Zie https://example.org/akte. Ook https://example.org/akte en HTTPS://EXAMPLE.ORG/B\n' },
    ])
    await expect.poll(() => page.locator('[data-tab=notes] button').allTextContents()).toEqual(['https://example.org/akte'])
    await page.getByRole('tab', { name: /^Notities/ }).getByText('1').waitFor()

    const birth = page.getByLabel('Geboorte', { exact: true })
    await birth.fill('Thuis geboren')
    await birth.press('Tab')
    await expect.poll(async () => (await queryTree(page, "SELECT text FROM notes WHERE field = 'birth'")).length).toBe(1)
    await birth.fill('weg')
    await birth.press('Escape')
    expect(await birth.inputValue()).toBe('Thuis geboren')

    await general.fill('')
    await general.press('Tab')
    await expect.poll(() => queryTree(page, 'SELECT field FROM notes')).toEqual([{ field: 'birth' }])
    await close()
  })
})
