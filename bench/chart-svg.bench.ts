// How long a box chart's SVG text takes to write: a pedigree of 1,023 cards (nine
// generations above the root) and of 8,191 cards (twelve), each card with a name and
// birth and death dates, the compact template's middle level.
// Run: npx vitest bench --run --project unit bench/chart-svg.bench.ts
// Prints "chart-svg-<cards>: N ms" (the median of 5).
import { bench } from 'vitest'
import { builtinCardTemplates } from '@/charts/cards/cardTemplate'
import { blankCard, echoT } from '@/charts/cards/cards.testing'
import { chartSvg } from '@/charts/export/chartSvg'
import { layoutPedigree } from '@/charts/layout'
import type { FamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { median, runOnce } from './support/benchRun'

const GENERATIONS = [9, 12]
const RUNS = 5
const lines: string[] = []

/** Person n has persons 2n and 2n + 1 as parents: no ancestor twice. */
function fullPedigree(generations: number): FamilyGraph {
  const graph: FamilyGraph = { parents: new Map(), children: new Map(), spouses: new Map() }
  for (let n = 1; n < 2 ** generations; n++) graph.parents.set(`p${n}`, [`p${2 * n}`, `p${2 * n + 1}`])
  return graph
}

bench(
  'chart-svg',
  () => {
    for (const generations of GENERATIONS) {
      const layout = layoutPedigree(fullPedigree(generations), 'p1', generations)
      const cards = new Map(layout.nodes.map((node) => [node.personId, blankCard({ id: node.personId, displayName: `Persoon ${node.personId}`, birth: { kind: 'exact', date: { year: 1850, month: 3, day: 12 } }, death: { kind: 'about', date: { year: 1920 } } })]))
      const times: number[] = []
      for (let run = 0; run < RUNS; run++) {
        const started = performance.now()
        chartSvg(layout, cards, builtinCardTemplates[0]!, echoT)
        times.push(performance.now() - started)
      }
      lines.push(`chart-svg-${layout.nodes.length}: ${median(times)!.toFixed(1)} ms`)
    }
  },
  runOnce(lines),
)
