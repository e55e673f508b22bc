// How long the box layouts take on large charts: a descendant chart of everyone in a
// tree of 10,000 and 100,000 persons (each person with a partner and four children),
// and a pedigree of 16 generations over a tree where every generation is one couple
// (131,071 cards, one per ancestor line).
// Run: npx vitest bench --run --project unit bench/box-layouts.bench.ts
// Prints "descendant-layout-<persons>: N ms" and "pedigree-layout-<cards>: N ms" (medians).

import { bench } from 'vitest'
import { layoutDescendants, layoutPedigree } from '@/charts/layout'
import type { FamilyGraph, ParentPair } from '@/charts/queries/loadFamilyGraph'
import { median, runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const PEDIGREE_GENERATIONS = 16
const RUNS = 5

function emptyGraph(): FamilyGraph {
  return { parents: new Map(), children: new Map(), spouses: new Map() }
}

/** Descendants of p0, breadth first: every person has a partner and four children. */
function descendantGraph(persons: number): FamilyGraph {
  const graph = emptyGraph()
  let next = 1
  for (let parent = 0; next < persons; parent++) {
    const children: string[] = []
    for (let child = 0; child < 4 && next < persons; child++) children.push(`p${next++}`)
    graph.children.set(`p${parent}`, children)
    graph.spouses.set(`p${parent}`, [`s${parent}`])
  }
  return graph
}

/** Generation g is the couple Fg and Mg, the parents of both persons of generation g - 1. */
function collapsedPedigree(generations: number): FamilyGraph {
  const graph = emptyGraph()
  graph.parents.set('R', ['F0', 'M0'])
  for (let g = 1; g < generations; g++) {
    const pair: ParentPair = [`F${g}`, `M${g}`]
    graph.parents.set(`F${g - 1}`, pair)
    graph.parents.set(`M${g - 1}`, pair)
  }
  return graph
}

function medianTime(layout: () => { nodes: unknown[] }): { ms: number; cards: number } {
  const times: number[] = []
  let cards = 0
  for (let run = 0; run < RUNS; run++) {
    const started = performance.now()
    cards = layout().nodes.length
    times.push(performance.now() - started)
  }
  return { ms: median(times), cards }
}

const lines: string[] = []

bench(
  'box-layouts',
  () => {
    lines.length = 0
    for (const persons of SIZES) {
      const graph = descendantGraph(persons)
      const { ms } = medianTime(() => layoutDescendants(graph, 'p0', Number.POSITIVE_INFINITY))
      lines.push(`descendant-layout-${persons}: ${ms.toFixed(1)} ms`)
    }
    const graph = collapsedPedigree(PEDIGREE_GENERATIONS + 1)
    const { ms, cards } = medianTime(() => layoutPedigree(graph, 'R', PEDIGREE_GENERATIONS))
    lines.push(`pedigree-layout-${cards}: ${ms.toFixed(1)} ms`)
  },
  runOnce(lines),
)
