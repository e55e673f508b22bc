// The descendants of one person as a box chart, with their partners beside them.
import type { FamilyGraph } from '../queries/loadFamilyGraph'
import { boxLayoutMetrics, cardLink, finishLayout, placeCard, type ChartEdge, type ChartLayout, type ChartNode, type LayoutOptions } from './geometry'

interface ShownPerson {
  personId: string
  cardId: string
  depth: number
  /** Indexes of the children drawn under this card, in the graph's order. */
  children: number[]
  partners: readonly string[]
  /** Breadth slots taken by the card and its partner cards. */
  own: number
  /** Breadth slots taken by the card's whole branch. */
  breadth: number
  childrenBreadth: number
  /** Where the branch starts along the breadth axis. */
  offset: number
  slot: number
}

/**
 * Everyone is drawn at most once: the walk goes breadth first and a child already
 * drawn (a child of two descendants, or a parent link that runs in a circle) is not
 * drawn again. So the cards never outnumber the graph's persons and their partners,
 * whatever the generation count. A person sits centred over its children as far as
 * its partner block allows; partner cards follow it along the breadth axis.
 */
export function layoutDescendants(graph: FamilyGraph, rootId: string, generations: number, options: LayoutOptions = {}): ChartLayout {
  const metrics = boxLayoutMetrics(options)
  const collapsed = options.collapsed ?? new Set<string>()
  const includeSpouses = options.includeSpouses !== false

  const shownPerson = (personId: string, cardId: string, depth: number): ShownPerson => {
    const partners = includeSpouses ? (graph.spouses.get(personId) ?? []) : []
    const own = 1 + partners.length
    return { personId, cardId, depth, children: [], partners, own, breadth: own, childrenBreadth: 0, offset: 0, slot: 0 }
  }

  // Breadth first, so a child comes after its parent in `shown`.
  const shown = [shownPerson(rootId, options.rootNodeId ?? rootId, 0)]
  const visited = new Set([rootId])
  for (let i = 0; i < shown.length; i++) {
    const person = shown[i]
    if (!(person.depth < generations) || collapsed.has(person.cardId)) continue
    for (const child of graph.children.get(person.personId) ?? []) {
      if (visited.has(child)) continue
      visited.add(child)
      person.children.push(shown.length)
      shown.push(shownPerson(child, child, person.depth + 1))
    }
  }

  // Branch breadths from the leaves up, each computed once.
  for (let i = shown.length - 1; i >= 0; i--) {
    const person = shown[i]
    for (const child of person.children) person.childrenBreadth += shown[child].breadth
    person.breadth = Math.max(person.own, person.childrenBreadth)
  }
  // Branch offsets from the root down: the children's block is centred in the branch.
  for (const person of shown) {
    let start = person.offset + (person.breadth - person.childrenBreadth) / 2
    for (const child of person.children) {
      shown[child].offset = start
      start += shown[child].breadth
    }
  }
  // Card slots from the leaves up: midway over the children, kept clear of the partner block's end.
  for (let i = shown.length - 1; i >= 0; i--) {
    const person = shown[i]
    const room = person.breadth - person.own
    if (person.children.length === 0) {
      person.slot = person.offset + room / 2
      continue
    }
    const middle = (shown[person.children[0]].slot + shown[person.children[person.children.length - 1]].slot) / 2
    person.slot = Math.min(Math.max(middle, person.offset), person.offset + room)
  }

  const nodes: ChartNode[] = []
  const edges: ChartEdge[] = []
  for (const person of shown) {
    const { personId, cardId, depth, slot } = person
    const hasMore = (graph.children.get(personId)?.length ?? 0) > 0 && person.children.length === 0
    nodes.push(placeCard(metrics, depth, slot, { id: cardId, personId, kind: 'person', generation: depth, hasMore, folded: collapsed.has(cardId) }))
    person.partners.forEach((partnerId, i) => {
      const partnerCardId = `${partnerId}@${cardId}`
      nodes.push(placeCard(metrics, depth, slot + 1 + i, { id: partnerCardId, personId: partnerId, kind: 'spouse', generation: depth, hasMore: false, folded: false }))
      edges.push(cardLink(cardId, partnerCardId, 'spouse'))
    })
    for (const child of person.children) edges.push(cardLink(cardId, shown[child].cardId, 'parent'))
  }
  return finishLayout(metrics, nodes, edges)
}
