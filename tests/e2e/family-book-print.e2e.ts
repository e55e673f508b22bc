// The family book as Chromium lays it out and prints it: the title a third down a page
// of its own, the contents on the next page, and every part starting on a new one.
import { execFileSync } from 'node:child_process'
import { mkdtempSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import type { Browser } from 'playwright-core'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { bookHtml } from '@/reports/book/familyBookHtml'
import type { BookPart } from '@/reports/book/bookParts'
import { paragraph, type ReportDocument } from '@/reports/document/reportDocument'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import { launchChromium } from '../support/browser'

let browser: Browser
beforeAll(async () => {
  browser = await launchChromium()
})
afterAll(() => browser?.close())

const part = (id: BookPart['id'], title: string): BookPart => {
  const document: ReportDocument = { id, title: `${title} van Pieter`, subtitle: '', blocks: [paragraph(`Tekst van ${title}.`)], footnotes: [], index: [], warnings: [] }
  return { id, title, document }
}

const tool = (command: string, ...args: string[]) => execFileSync(command, args, { encoding: 'utf8' })

describe('the printed family book', () => {
  it('stands the title alone a third down the first page, the contents on the second, and each part on pages of its own', async () => {
    const html = bookHtml('Familieboek De Vries', { ...defaultReportSettings }, [part('ahnentafel', 'Kwartierstaat'), part('descendants', 'Parenteel'), part('index', 'Index')])
    const page = await browser.newPage({ viewport: { width: 1000, height: 800 } })
    await page.setContent(html)
    expect(await page.locator('.book-title').evaluate((title) => getComputedStyle(title).marginTop)).toBe('240px')

    const path = join(mkdtempSync(join(tmpdir(), 'familieboek-')), 'familieboek.pdf')
    writeFileSync(path, await page.pdf({ preferCSSPageSize: true }))
    await page.close()
    expect(Number(/Pages:\s+(\d+)/.exec(tool('pdfinfo', path))![1])).toBe(5)
    const text = (n: number) => tool('pdftotext', '-f', String(n), '-l', String(n), path, '-').replace(/\s+/g, ' ').replace(/ ?\/ ?/g, ' / ').trim()
    expect(text(1)).toBe('Familieboek De Vries 1 / 5')
    expect(text(2)).toBe('Inhoud 1. Kwartierstaat 2. Parenteel 3. Index 2 / 5')
    expect([3, 4, 5].map(text)).toEqual(['Kwartierstaat van Pieter Tekst van Kwartierstaat. 3 / 5', 'Parenteel van Pieter Tekst van Parenteel. 4 / 5', 'Index van Pieter Tekst van Index. 5 / 5'])
  })
})
