// The static website as a reader gets it: written to disk, opened from there in Chromium
// (no web server), searched by name on a phone and on a desktop screen.
import { execFileSync } from 'node:child_process'
import { mkdirSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { pathToFileURL } from 'node:url'
import { describe, expect, it } from 'vitest'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import type { ViewDb } from '@/reports/view/viewQueries'
import { publishSite } from '@/reports/website/publishSite'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { parentLink, person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()
const hostileName = '<img src=x onerror="window.pwned=1">'

const born = (id: string, date: string, place: string | null = null): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, 'x', 'x')",
  [`${id}-b`, id, date, place],
]
const died = (id: string, date: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, sort_order, created_at, updated_at) VALUES (?, 'person', ?, 'DEAT', 'exact', ?, 5, 'x', 'x')",
  [`${id}-d`, id, date],
]

function family(): Statement[] {
  const rows: Statement[] = [["INSERT INTO places (id, name) VALUES ('p-gent', 'Gent')"]]
  rows.push(...person('elise', 'Élise', 'Dubois-Van den Heuvel'), born('elise', '1880-03-12', 'p-gent'), died('elise', '1951-01-02'))
  rows.push(...person('father', 'Jean-Baptiste Marie', 'Dubois-Van den Heuvel'), born('father', '1850-01-01'), died('father', '1920-01-01'), parentLink('elise', 'father'))
  rows.push(...person('kwaad', hostileName, 'Kwaad'), born('kwaad', '1870-01-01'), died('kwaad', '1930-01-01'))
  rows.push(...person('living', 'Levende', 'Dubois'), born('living', '1990-05-05'))
  for (let k = 0; k < 150; k++) rows.push(...person(`e${k}`, `Eline ${k}`, 'Veel'), born(`e${k}`, '1800-01-01'), died(`e${k}`, '1880-01-01'))
  return rows
}

/** Every page that xmllint's HTML parser finds fault with, apart from its not knowing HTML 5 elements. */
function malformedPages(folder: string, paths: string[]): string[] {
  const run = (path: string) => {
    try {
      execFileSync('xmllint', ['--html', '--noout', join(folder, path)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] })
      return ''
    } catch (failure) {
      return String((failure as { stderr: string }).stderr)
    }
  }
  return paths.map((path) => [path, run(path).split('\n').filter((line) => line.includes('error') && !/Tag (header|main|footer|nav) invalid/.test(line)).join('\n')]).filter(([, errors]) => errors !== '').map(([path, errors]) => `${path}: ${errors}`)
}

describe('the static website', () => {
  it('is found by name on its search page opened from disk, at a phone and a desktop width', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Dubois')
    await seedTree(page, family())
    const db: ViewDb = { query: (sql, params) => queryTree(page, sql, params) as never }
    const site = await publishSite(db, defaultReportSettings, {}, new Date('2026-06-01T00:00:00Z'))
    await context.close()

    const folder = join(session.backend.home, 'Documents', 'website')
    for (const file of site.files) {
      mkdirSync(dirname(join(folder, file.path)), { recursive: true })
      writeFileSync(join(folder, file.path), file.content)
    }
    expect(malformedPages(folder, site.files.map((file) => file.path).filter((path) => path.endsWith('.html')))).toEqual([])

    for (const [width, height, form] of [[390, 844, 'phone'], [1440, 900, 'desktop']] as const) {
      const reader = await session.browser.newContext({ viewport: { width, height } })
      const tab = await reader.newPage()
      await tab.goto(pathToFileURL(join(folder, 'nl/search.html')).href)
      const results = tab.locator('#r li')
      await tab.locator('#q').fill('elise')
      await expect.poll(() => results.allTextContents()).toEqual(['Élise Dubois-Van den Heuvel (12 maart 1880)'])
      await tab.locator('#q').fill('ELI')
      await expect.poll(() => results.count()).toBe(100)
      expect(await tab.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width)
      await screenshot(tab, `website-search-${form}.png`)
      await tab.locator('#q').fill('kwaad')
      await expect.poll(() => results.allTextContents()).toEqual([`${hostileName} Kwaad (1 januari 1870)`])
      expect(await tab.evaluate(() => [document.querySelectorAll('#r img').length, (window as { pwned?: number }).pwned ?? 0])).toEqual([0, 0])
      await tab.locator('#q').fill('levende')
      await expect.poll(() => results.count()).toBe(0)
      await tab.locator('#q').fill('')
      await expect.poll(() => results.count()).toBe(0)

      await tab.locator('#q').fill('élise')
      await tab.getByRole('link', { name: 'Élise Dubois-Van den Heuvel' }).click()
      await tab.getByRole('heading', { level: 1, name: 'Élise Dubois-Van den Heuvel' }).waitFor()
      expect(await tab.locator('main table').textContent()).toContain('12 maart 1880, Gent')
      expect(await tab.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width)
      await screenshot(tab, `website-person-${form}.png`)
      await tab.getByRole('link', { name: 'EN', exact: true }).click()
      await tab.getByRole('heading', { level: 1, name: 'Surnames' }).waitFor()
      await reader.close()
    }
  })
})
