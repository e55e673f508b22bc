// Small family graphs and compact views of a laid-out chart, for the layout tests.
import type { FamilyGraph, ParentPair } from '../queries/loadFamilyGraph'
import type { ChartLayout } from './geometry'

export function familyGraph(relatives: {
  parents?: Record<string, ParentPair>
  children?: Record<string, string[]>
  spouses?: Record<string, string[]>
}): FamilyGraph {
  return {
    parents: new Map(Object.entries(relatives.parents ?? {})),
    children: new Map(Object.entries(relatives.children ?? {})),
    spouses: new Map(Object.entries(relatives.spouses ?? {})),
  }
}

/** Card id → [x, y]. */
export function placesOf(layout: ChartLayout): Record<string, [number, number]> {
  return Object.fromEntries(layout.nodes.map((node) => [node.id, [node.x, node.y]]))
}

/** Edge id → path. */
export function pathsOf(layout: ChartLayout): Record<string, string> {
  return Object.fromEntries(layout.edges.map((edge) => [edge.id, edge.path]))
}

export function cardOf(layout: ChartLayout, id: string) {
  return layout.nodes.find((node) => node.id === id)
}
