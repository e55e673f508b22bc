// The chart saved as files, checked with the tools a reader of them would use: the SVG
// well-formed with one card per card shown, the PNG at twice the chart's size, the PDF on
// the pages its plan gives, with the names of its title in their own letters.
import { execFileSync } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { choosePdfPlan } from '@/charts/export/pdfPlan'
import { pngSize } from '@/charts/export/svgRaster'
import { svgSize } from '@/charts/export/svgText'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { selectPerson } from './support/personCard'
import { useSession } from './support/session'
import { person, seedTree, type Statement } from './support/treeData'

const session = useSession()

const parentLink = (child: string, parent: string): Statement => ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${child}<${parent}`, child, parent]]

// A Greek woman with a Cyrillic father and a full pedigree of seven generations above them.
function pedigree(): Statement[] {
  const rows: Statement[] = [...person('k1', 'Ελένη', 'Παπαδοπούλου'), ...person('k2', 'Иван', 'Петров'), parentLink('k1', 'k2')]
  for (let k = 3; k < 256; k++) rows.push(...person(`k${k}`, `Voorouder`, `${k}`))
  rows.push(parentLink('k1', 'k3'))
  for (let k = 2; k < 128; k++) rows.push(parentLink(`k${k}`, `k${2 * k}`), parentLink(`k${k}`, `k${2 * k + 1}`))
  return rows
}

async function openChart(name: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await seedTree(page, pedigree())
  await selectPerson(page, 'k1')
  await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showWorkspace('boom'))
  await page.getByTestId('tree-chart').locator('[data-node]').first().waitFor()
  return { page, close: () => context.close() }
}

async function save(page: Page, format: string, name: string): Promise<string> {
  const path = join(session.backend.home, 'Documents', name)
  await queueDialogAnswers(session.backend, [path])
  await page.locator(`[data-export=${format}]`).click()
  await page.getByText(`${name} opgeslagen`).waitFor()
  return path
}

const tool = (command: string, ...args: string[]) => execFileSync(command, args, { encoding: 'utf8' })
const pageCount = (path: string) => Number(/Pages:\s+(\d+)/.exec(tool('pdfinfo', path))![1])
const pageSizes = (path: string) => [...tool('pdfinfo', '-f', '1', '-l', '999', path).matchAll(/size:\s+([\d.]+) x ([\d.]+)/g)].map(([, w, h]) => [Number(w), Number(h)])

describe('the chart files', () => {
  it('writes the SVG, PNG and PDF of the chart shown', async () => {
    const { page, close } = await openChart('Familie Papadopoulos')
    const setUp = (up: number) =>
      page.evaluate((up) => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('treeView').up = up), up)

    await setUp(2)
    await expect.poll(() => page.locator('[data-testid=tree-chart] [data-node]').count()).toBe(7)
    const small = readFileSync(await save(page, 'svg', 'klein.svg'), 'utf8')
    expect(() => tool('xmllint', '--noout', join(session.backend.home, 'Documents', 'klein.svg'))).not.toThrow()
    expect(small.match(/<g transform=/g)).toHaveLength(7)
    expect(small).toContain('Ελένη Παπαδοπούλου')
    // A small chart fits one landscape page.
    const smallPdf = await save(page, 'pdf', 'klein.pdf')
    expect(choosePdfPlan(svgSize(small).w, svgSize(small).h, 'a4')).toMatchObject({ single: true, orientation: 'landscape' })
    expect(pageCount(smallPdf)).toBe(1)
    expect(pageSizes(smallPdf)[0]![0]).toBeGreaterThan(pageSizes(smallPdf)[0]![1])
    // The title keeps its Greek and Cyrillic letters, in the embedded font.
    expect(tool('pdftotext', smallPdf, '-')).toContain('Familie Papadopoulos · Ελένη Παπαδοπούλου')
    expect(tool('pdffonts', smallPdf)).toMatch(/DejaVuSans\S*\s+CID TrueType\s+Identity-H\s+yes/)
    expect(() => tool('qpdf', '--check', smallPdf)).not.toThrow()

    const png = await save(page, 'png', 'klein.png')
    const [w, h] = tool('identify', '-format', '%w %h', png).split(' ').map(Number)
    expect({ w, h }).toEqual(pngSize(svgSize(small).w, svgSize(small).h))

    // Seven generations do not fit a page: tiles, as many as the plan gives.
    await setUp(7)
    await page.getByTestId('tree-orientation').selectOption('vertical')
    // The minimap draws every card of the chart, not only those in view.
    await expect.poll(() => page.locator('[data-testid=tree-minimap] g rect').count()).toBe(255)
    await page.getByTestId('tree-paper').selectOption('a3')
    const large = readFileSync(await save(page, 'svg', 'groot.svg'), 'utf8')
    expect(large.match(/<g transform=/g)).toHaveLength(255)
    const plan = choosePdfPlan(svgSize(large).w, svgSize(large).h, 'a3')
    expect(plan.single).toBe(false)
    const largePdf = await save(page, 'pdf', 'groot.pdf')
    expect(pageCount(largePdf)).toBe(plan.tiles.length)
    const text = tool('pdftotext', largePdf, '-')
    expect(text).toContain(`${plan.tiles.length}/${plan.tiles.length}`)
    expect(text.split('Ελένη Παπαδοπούλου').length - 1).toBe(plan.tiles.length)
    // One RGB image a tile, without a mask, with the chart's dark lines and letters on it.
    const images = tool('pdfimages', '-list', largePdf).trim().split('\n').slice(2).map((line) => line.trim().split(/\s+/))
    expect(images.map(([, , type, , , colour, components, bits]) => [type, colour, components, bits])).toEqual(plan.tiles.map(() => ['image', 'rgb', '3', '8']))
    tool('pdfimages', '-png', '-f', '1', '-l', '1', largePdf, join(session.backend.home, 'tile'))
    expect(Number(tool('identify', '-format', '%[fx:minima]', join(session.backend.home, 'tile-000.png')))).toBeLessThan(0.5)
    await close()
  })

  it('saves nothing when the dialog is cancelled', async () => {
    const { page, close } = await openChart('Familie Petrov')
    await queueDialogAnswers(session.backend, [null])
    await page.locator('[data-export=svg]').click()
    await page.waitForTimeout(300)
    expect(existsSync(join(session.backend.home, 'Documents', 'stamboom.svg'))).toBe(false)
    await close()
  })
})
