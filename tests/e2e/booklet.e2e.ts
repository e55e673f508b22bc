// The ancestor booklet made from the pedigree chart, checked with the tools a reader of
// the PDF would use: its pages, continuation references and index.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { selectPerson } from './support/personCard'
import { useSession } from './support/session'
import { parentLink, person, seedTree, type Statement } from './support/treeData'

const session = useSession()

const born = (id: string, year: number): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, 'x', 'x')",
  [`${id}-b`, id, `${year}-01-01`],
]

// Five complete generations: the root and its ancestors up to number 31, all born long ago.
function pedigree(): Statement[] {
  const rows: Statement[] = []
  for (let k = 1; k < 32; k++) rows.push(...person(`k${k}`, 'Voorouder', `${k}`), born(`k${k}`, 1800 - 25 * Math.floor(Math.log2(k))))
  for (let k = 1; k < 16; k++) rows.push(parentLink(`k${k}`, `k${2 * k}`), parentLink(`k${k}`, `k${2 * k + 1}`))
  return rows
}

const tool = (command: string, ...args: string[]) => execFileSync(command, args, { encoding: 'utf8' })

describe('the ancestor booklet', () => {
  it('saves the pedigree shown as a booklet of ten pages with its index', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Wiersma')
    await seedTree(page, pedigree())
    await selectPerson(page, 'k1')
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showWorkspace('boom'))
    await page.getByTestId('tree-chart').locator('[data-node]').first().waitFor()
    // Only a pedigree offers it.
    await page.locator('[data-mode=descendants]').click()
    await expect.poll(() => page.getByTestId('tree-booklet').count()).toBe(0)
    await page.locator('[data-mode=ancestors]').click()

    const path = join(session.backend.home, 'Documents', 'kwartierstaatcahier.pdf')
    await queueDialogAnswers(session.backend, [path])
    await page.getByTestId('tree-booklet').click()
    await page.getByText('kwartierstaatcahier.pdf opgeslagen').waitFor()

    expect(() => tool('qpdf', '--check', path)).not.toThrow()
    expect(Number(/Pages:\s+(\d+)/.exec(tool('pdfinfo', path))![1])).toBe(10)
    const text = (n: number) => tool('pdftotext', '-f', String(n), '-l', String(n), '-layout', path, '-')
    expect(text(1)).toContain('Familie Wiersma · Voorouder 1')
    expect(text(1)).toContain('verder op blz. 9')
    expect(text(9)).toContain('vervolg van blz. 1 · 15')
    expect(text(10)).toMatch(/Voorouder 15 \(1725–\)\s+15\s+9/)
    await context.close()
  })
})
