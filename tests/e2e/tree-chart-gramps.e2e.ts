// The chart on a real tree another program wrote: the example family tree that comes
// with Gramps, imported through the wizard; the pedigree of its person with the deepest
// ancestry, twelve generations up, holds one card for each Kekule number that person has.
import { existsSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { kekuleNumbers } from '@/charts/kekule'
import { grampsExample, importGrampsExample } from './support/grampsExample'
import { selectPerson } from './support/personCard'
import { useSession } from './support/session'
import { queryTree } from './support/treeData'

const session = useSession()
const generations = 12

/** The person with the most generations of ancestors above them, and that number. */
function deepest(links: { child_id: string; parent_id: string }[]): [string, number] {
  const parents = new Map<string, string[]>()
  for (const { child_id, parent_id } of links) parents.set(child_id, [...(parents.get(child_id) ?? []), parent_id])
  const depth = new Map<string, number>()
  const depthOf = (id: string, path: Set<string>): number => {
    const known = depth.get(id)
    if (known !== undefined) return known
    path.add(id)
    const above = (parents.get(id) ?? []).filter((p) => !path.has(p)).map((p) => depthOf(p, path) + 1)
    path.delete(id)
    const found = Math.max(0, ...above)
    depth.set(id, found)
    return found
  }
  let best: [string, number] = ['', -1]
  for (const id of parents.keys()) if (depthOf(id, new Set()) > best[1]) best = [id, depthOf(id, new Set())]
  return best
}

describe.runIf(existsSync(grampsExample))('the chart of a tree from Gramps', () => {
  it('draws one pedigree card per Kekule number of the deepest person', async () => {
    const { context, page } = await importGrampsExample(session)

    const links = await queryTree<{ child_id: string; parent_id: string }>(page, "SELECT child_id, parent_id FROM parent_child WHERE type IN ('biological', 'unknown')")
    const [rootId, depth] = deepest(links)
    expect(depth).toBeGreaterThanOrEqual(generations)
    const db = { query: (sql: string, params?: unknown[]) => queryTree(page, sql, params) }
    const { kekule } = await kekuleNumbers(db as never, rootId, generations)
    const expected = [...kekule.values()].flat().sort((a, b) => a - b)

    await selectPerson(page, rootId)
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showWorkspace('boom'))
    await page.getByTestId('tree-chart').locator('[data-node]').first().waitFor()
    await page.evaluate((up) => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('treeView').up = up), generations)
    // Zoomed all the way out, every card is in view and drawn.
    const chart = (await page.getByTestId('tree-chart').boundingBox())!
    await page.mouse.move(chart.x + chart.width / 2, chart.y + chart.height / 2)
    for (let i = 0; i < 30; i++) await page.mouse.wheel(0, 400)
    await expect.poll(() => page.getByTestId('tree-zoom').textContent()).toBe('5%')
    await expect
      .poll(async () => {
        const ids = await page.locator('[data-testid=tree-chart] [data-node]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-node')!))
        return ids.map((id) => Number(id.split('#').at(-1))).sort((a, b) => a - b)
      })
      .toEqual(expected)
    await context.close()
  })
})
