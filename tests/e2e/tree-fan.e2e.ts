// The fan chart in the chart panel and the decorative tree panel, as a person uses them:
// the fan's shapes and colour modes with their legend, the path to the root lit on
// hovering, a missing parent added from an empty sector, the fan saved as SVG; the
// decorative tree previewed, shortened to fewer generations and saved as SVG and PDF.
import { execFileSync } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { mkdir, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage, queueDialogAnswers } from './support/page'
import { gradientPng } from './support/pngFile'
import { selectPerson, undo } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const sexed = (id: string, given: string, surname: string, sex: string, born: string): Statement[] => [
  ...person(id, given, surname),
  ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]],
  ["INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, 'x', 'x')", [`${id}-b`, id, born]],
]
const parentLink = (child: string, parent: string): Statement => ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${child}<${parent}`, child, parent]]

// The father's parents are known, the mother's not.
const family: Statement[] = [
  ...sexed('w', 'Wiebe', 'Hoekstra', 'M', '1950-03-02'),
  ...sexed('v', 'Sjoerd', 'Hoekstra', 'M', '1920-01-01'),
  ...sexed('m', 'Antje', 'de Vries', 'F', '1922-06-01'),
  ...sexed('vv', 'Douwe', 'Hoekstra', 'M', '1890-01-01'),
  ...sexed('vm', 'Trijntje', 'Bosma', 'F', '1892-01-01'),
  parentLink('w', 'v'),
  parentLink('w', 'm'),
  parentLink('v', 'vv'),
  parentLink('v', 'vm'),
]

const stores = (page: Page, script: string) =>
  page.evaluate((script) => new Function('stores', script)((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s), script)

async function openTree(name: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await seedTree(page, family)
  await selectPerson(page, 'w')
  return { page, close: () => context.close() }
}

const sectors = (page: Page) => page.locator('[data-testid=tree-fan] [data-sector]')
const fillOf = (page: Page, id: string) => page.locator(`[data-sector="${id}"] > path`).first().getAttribute('fill')

describe('the fan chart', () => {
  it('shows the ancestors in rings, in each shape and colour mode, and adds a missing parent', async () => {
    const { page, close } = await openTree('Familie Waaier')
    await stores(page, "stores.get('ui').showWorkspace('boom')")
    await page.locator('[data-mode=fan]').click()
    await expect.poll(() => sectors(page).count()).toBe(5 + 6)
    expect(await sectors(page).evaluateAll((nodes) => nodes.filter((n) => n.getAttribute('data-sector')!.startsWith('empty#')).map((n) => n.getAttribute('data-sector')).sort())).toEqual(
      ['empty#10', 'empty#11', 'empty#6', 'empty#7', 'empty#8', 'empty#9'],
    )
    // Partners, places and direction do not steer a fan; the descendants slider is off.
    expect(await page.getByTestId('tree-orientation').count()).toBe(0)
    expect(await page.getByTestId('tree-down').isDisabled()).toBe(true)

    expect(await fillOf(page, 'v#2')).toBe('color-mix(in srgb, var(--m) 34%, color-mix(in srgb, var(--desc) 30%, var(--panel)))')
    expect(await fillOf(page, 'w#1')).toBe('var(--accS)')
    expect(await page.getByTestId('tree-fan-legend').textContent()).toContain('Vaders vader · Hoekstra')
    await expect.poll(() => page.locator('[data-generation-mark]').count()).toBe(4)
    expect(await page.locator('[data-generation-mark] title').first().textContent()).toBe('Ouders: 2 van 2 bekend')
    await screenshot(page, 'fan-240.png')

    await page.locator('[data-spread="360"]').click()
    await expect.poll(() => page.locator('[data-generation-mark]').count()).toBe(0)
    await expect.poll(async () => JSON.parse((await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'tree-view'"))[0]!.value).fanSpread).toBe(360)
    await screenshot(page, 'fan-360.png')
    await page.locator('[data-spread="180"]').click()
    await expect.poll(() => page.locator('[data-generation-mark]').count()).toBe(4)

    await page.getByTestId('tree-fan-color').selectOption('sex')
    await expect.poll(() => fillOf(page, 'v#2')).toBe('color-mix(in srgb, var(--m) 37%, var(--panel))')
    expect(await page.getByTestId('tree-fan-legend').locator('li').allTextContents()).toEqual(['Man', 'Vrouw'])
    await page.getByTestId('tree-fan-color').selectOption('completeness')
    await expect.poll(() => fillOf(page, 'm#3')).toBe('color-mix(in srgb, var(--dbt) 39%, var(--panel))')
    expect(await page.getByTestId('tree-fan-legend').locator('li').allTextContents()).toEqual(['Volledig, met bron', 'Deels bekend', 'Nog niets bekend'])
    await screenshot(page, 'fan-180.png')

    // Hovering the father's father lights his line down to the root and dims the rest.
    await page.locator('[data-sector="vv#4"]').dispatchEvent('mouseenter')
    await expect.poll(() => page.locator('[data-sector="m#3"]').getAttribute('opacity')).toBe('0.3')
    expect(await page.locator('[data-sector="v#2"]').getAttribute('opacity')).toBe('1')
    await page.getByTestId('tree-fan').dispatchEvent('mouseleave')
    await expect.poll(() => page.locator('[data-sector="m#3"]').getAttribute('opacity')).toBe('1')

    // The empty sector of the mother's father adds him, undoably.
    await page.locator('[data-sector="empty#6"] [data-plus]').click()
    await expect.poll(async () => (await queryTree(page, "SELECT parent_id FROM parent_child WHERE child_id = 'm'")).length).toBe(1)
    await expect.poll(() => sectors(page).count()).toBe(6 + 7)
    await undo(page)
    await expect.poll(async () => (await queryTree(page, "SELECT parent_id FROM parent_child WHERE child_id = 'm'")).length).toBe(0)
    await expect.poll(() => sectors(page).count()).toBe(5 + 6)

    const path = join(session.backend.home, 'Documents', 'stamboom.svg')
    await page.getByTestId('tree-fan-color').selectOption('branch')
    await queueDialogAnswers(session.backend, [path])
    await page.locator('[data-export=svg]').click()
    await page.getByText('stamboom.svg opgeslagen').waitFor()
    const svg = readFileSync(path, 'utf8')
    expect(() => execFileSync('xmllint', ['--noout', path])).not.toThrow()
    for (const colour of ['#e3efe8', '#9fc0cf', '#d8b4af', '#c2d2e4']) expect(svg).toContain(`fill="${colour}"`)
    expect(svg.match(/fill="#f4f2ee"/g)).toHaveLength(6)
    expect(svg).toContain('Sjoerd Hoekstra')
    // The same drawing on paper: a fan this small fits one page.
    const pdf = join(session.backend.home, 'Documents', 'stamboom.pdf')
    await queueDialogAnswers(session.backend, [pdf])
    await page.locator('[data-export=pdf]').click()
    await page.getByText('stamboom.pdf opgeslagen').waitFor()
    expect(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))![1]).toBe('1')
    await close()
  })

  it('keeps a deeper reach from another mode until the slider moves', async () => {
    const { page, close } = await openTree('Familie Diep')
    await stores(page, "stores.get('ui').showWorkspace('boom')")
    // Cards are drawn once the chart settings are read, so these are not read over.
    await page.locator('[data-testid=tree-chart] [data-node]').first().waitFor()
    await stores(page, "const v = stores.get('treeView'); v.up = 12; v.mode = 'fan'")
    await expect.poll(() => sectors(page).count()).toBe(11)
    expect(await page.getByTestId('tree-up').getAttribute('max')).toBe('8')
    expect(await stores(page, "return stores.get('treeView').up")).toBe(12)
    await close()
  })
})

describe('the decorative tree', () => {
  const drawing = async (page: Page) => decodeURIComponent((await page.getByTestId('decorative-preview').getAttribute('src'))!.split(',').slice(1).join(','))
  const leaves = (svg: string) => (svg.match(/<ellipse /g) ?? []).length - 1

  it('draws the ancestors as leaves, on fewer generations too, and saves the sheet', async () => {
    const { page, close } = await openTree('Familie Sierboom')
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'decorativeTree' })))
    const panel = page.getByTestId('decorative-tree')
    await panel.getByTestId('decorative-preview').waitFor()
    await expect.poll(() => panel.getByTestId('decorative-title').inputValue()).toBe('De voorouders van Wiebe Hoekstra')
    const full = await drawing(page)
    expect(leaves(full)).toBe(30)
    expect(full.match(/stroke-dasharray="3 3"/g)).toHaveLength(30 - 4)
    expect(full).toContain('>De voorouders van Wiebe Hoekstra<')
    expect(await panel.getByTestId('decorative-paper').textContent()).toMatch(/^De pdf past op één A[34]-vel$/)
    await screenshot(panel, 'decorative-tree.png')

    await panel.getByTestId('decorative-generations').selectOption('2')
    await expect.poll(async () => leaves(await drawing(page))).toBe(6)
    await panel.getByTestId('decorative-title').fill('')
    await expect.poll(async () => (await drawing(page)).includes('font-style="italic"')).toBe(false)
    // A change of the tree leaves the cleared title cleared.
    await selectPerson(page, 'w')
    expect(await panel.getByTestId('decorative-title').inputValue()).toBe('')

    const folder = join(session.backend.home, 'Documents')
    await queueDialogAnswers(session.backend, [join(folder, 'sierboom.svg')])
    await panel.locator('[data-save=svg]').click()
    await page.getByText('sierboom.svg opgeslagen').waitFor()
    expect(leaves(readFileSync(join(folder, 'sierboom.svg'), 'utf8'))).toBe(6)
    await queueDialogAnswers(session.backend, [join(folder, 'sierboom.pdf')])
    await panel.locator('[data-save=pdf]').click()
    await page.getByText('sierboom.pdf opgeslagen').waitFor()
    const info = execFileSync('pdfinfo', [join(folder, 'sierboom.pdf')], { encoding: 'utf8' })
    expect(/Pages:\s+(\d+)/.exec(info)![1]).toBe('1')
    await close()
  })

  it('puts the portraits in the leaves when asked, leaving out a file that is no picture', async () => {
    const { page, close } = await openTree('Familie Portret')
    const treePath: string = await stores(page, "return stores.get('tree').tree.path")
    await mkdir(join(treePath, 'media'), { recursive: true })
    await writeFile(join(treePath, 'media', 'sjoerd.png'), gradientPng(60, 90, 3))
    await writeFile(join(treePath, 'media', 'antje.png'), 'geen plaatje')
    const stamp = '2026-01-01T00:00:00Z'
    await seedTree(page, [
      ...['sjoerd', 'antje'].flatMap((file, i): Statement[] => [
        ['INSERT INTO media (id, file_name, original_name, mime, created_at) VALUES (?, ?, ?, ?, ?)', [`m${i}`, `${file}.png`, `${file}.png`, 'image/png', stamp]],
        ['INSERT INTO media_links (id, media_id, target_type, target_id, is_primary) VALUES (?, ?, ?, ?, 1)', [`ml${i}`, `m${i}`, 'person', i === 0 ? 'v' : 'm']],
      ]),
    ])
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'decorativeTree' })))
    const panel = page.getByTestId('decorative-tree')
    await panel.getByTestId('decorative-preview').waitFor()
    expect(await drawing(page)).not.toContain('<image ')
    await panel.getByTestId('decorative-photos').check()
    await expect.poll(async () => (await drawing(page)).match(/<image href="data:image\/jpeg;base64,/g)?.length ?? 0).toBe(1)
    expect(await drawing(page)).toContain('<clipPath id="ph2">')
    await screenshot(panel, 'decorative-tree-photos.png')
    await close()
  })

  it('asks for a person when there is none, with nothing to save', async () => {
    const { page, close } = await openTree('Familie Leeg')
    await leaveNobodyCurrent(page)
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'decorativeTree' })))
    const panel = page.getByTestId('decorative-tree')
    await panel.getByText('Kies links een persoon.').waitFor()
    for (const format of ['png', 'pdf', 'svg']) expect(await panel.locator(`[data-save=${format}]`).isDisabled()).toBe(true)
    await close()
  })
})
