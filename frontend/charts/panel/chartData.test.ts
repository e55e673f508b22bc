import { describe, expect, it } from 'vitest'
import { builtinCardTemplates } from '../cards/cardTemplate'
import { loadChartData, type ChartData } from './chartData'

// Three persons each the parents of the others: every line runs on for ever.
const circle: Record<string, [string, string]> = { a: ['b', 'c'], b: ['c', 'a'], c: ['a', 'b'] }
const circularTree = {
  // The parent links of everyone the ancestor walk can reach, in one read: here all three.
  query: async (sql: string) => {
    if (sql.includes('SELECT pc.child_id, pc.parent_id, p.sex FROM parent_child')) {
      return Object.keys(circle).flatMap((child) =>
        (circle[child] ?? []).map((parent, i) => ({ child_id: child, parent_id: parent, sex: i === 0 ? 'M' : 'F', type: 'biological', child_order: 0 })),
      )
    }
    return []
  },
}

describe('the chart of circular parent links', () => {
  it.each([
    ['ancestors', (chart: ChartData) => chart.layout!.nodes],
    ['fan', (chart: ChartData) => chart.fan],
  ] as const)('stays within the generations a chart reaches in %s mode, whatever the setting asks', async (mode, drawn) => {
    const chart = await loadChartData(circularTree as never, {
      rootId: 'a',
      partnerId: null,
      mode,
      up: 52,
      down: 3,
      orientation: 'horizontal',
      spouses: true,
      placeCountry: true,
      fanSpread: 240,
      template: builtinCardTemplates[0]!,
      folded: new Set(),
    })
    expect(drawn(chart)).toHaveLength(2 ** 13 - 1)
  })
})
