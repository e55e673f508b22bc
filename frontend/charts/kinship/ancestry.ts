// Ancestors by generation and the nearest ancestor two persons share, on what the
// graph holds. Each ancestor enters a map once, at its nearest generation, so circles
// and pedigree collapse end.
import { ancestorDepthLimit, type KinshipGraph } from './kinshipGraph'

export interface AncestorStep {
  depth: number
  /** The child through which the ancestor was first reached; absent for the person itself. */
  via?: string
}

/** Person → its nearest generation; iterated breadth first (by depth, then as found). */
export type AncestorMap = Map<string, AncestorStep>

export function ancestorDepths(graph: KinshipGraph, personId: string, maxDepth = ancestorDepthLimit): AncestorMap {
  const map: AncestorMap = new Map([[personId, { depth: 0 }]])
  let frontier = [personId]
  for (let step = 1; step <= maxDepth && frontier.length > 0; step++) {
    const next: string[] = []
    for (const child of frontier) {
      for (const parent of graph.parents.get(child) ?? []) {
        if (map.has(parent)) continue
        map.set(parent, { depth: step, via: child })
        next.push(parent)
      }
    }
    frontier = next
  }
  return map
}

export interface CommonAncestor {
  up: number
  down: number
  /** False when the two are related through one shared ancestor only (a half relation). */
  full: boolean
  /** From the first person up to the ancestor and down to the second, the ancestor once. */
  path: string[]
}

/** From `id` down the `via` links to the map's own person: [id, …, person]. */
function lineDown(map: AncestorMap, id: string | undefined): string[] {
  const line: string[] = []
  for (let at = id; at !== undefined; at = map.get(at)?.via) line.push(at)
  return line
}

export function nearestCommonAncestor(graph: KinshipGraph, a: string, b: string): CommonAncestor | null {
  const fromA = ancestorDepths(graph, a)
  const fromB = ancestorDepths(graph, b)
  let best: { id: string; up: number; down: number } | null = null
  for (const [id, { depth }] of fromA) {
    const other = fromB.get(id)
    if (other && (!best || depth + other.depth < best.up + best.down)) best = { id, up: depth, down: other.depth }
  }
  if (!best) return null
  const { id, up, down } = best
  let shared = 0
  for (const [other, { depth }] of fromA) if (depth === up && fromB.get(other)?.depth === down) shared++
  const full = up === 0 || down === 0 || shared >= 2
  const path = [...lineDown(fromA, id).reverse(), ...lineDown(fromB, fromB.get(id)?.via)]
  return { up, down, full, path }
}
