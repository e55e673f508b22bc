// What the chart panel draws for one root in one mode: the layout of a box chart or the
// sectors of a fan, the card data of every person in it and, for a butterfly chart, the
// partner shown and the others.
import { loadChartPersons } from '../cards/loadChartPersons'
import { cardHeight, templateFactTypes, type CardTemplate, type ChartCard } from '../cards/cardTemplate'
import { fanEmptySlots, layoutFan, type FanSector } from '../fan/fanGeometry'
import { cardLineCount } from '../fan/fanLabels'
import { layoutButterfly, layoutDescendants, layoutHourglass, layoutPedigree, type ChartLayout, type ChartOrientation, type LayoutOptions } from '../layout'
import { graphPersonIds, loadButterflyGraph, loadFamilyGraph } from '../queries/loadFamilyGraph'
import { generationLimits, type ChartMode } from '../stores/treeView'
import type { TreeDb } from '@/tree/TreeDb'

export interface ChartRequest {
  rootId: string | null
  /** The butterfly partner chosen, null for the root's first partner. */
  partnerId: string | null
  mode: ChartMode
  up: number
  down: number
  orientation: ChartOrientation
  spouses: boolean
  placeCountry: boolean
  /** The fan's opening in degrees. */
  fanSpread: number
  template: CardTemplate
  folded: ReadonlySet<string>
}

export interface ChartData {
  /** Box modes only. */
  layout: ChartLayout | null
  /** Fan mode only: the persons' sectors and the empty ones of their missing parents. */
  fan: FanSector[]
  fanEmpty: FanSector[]
  cards: Map<string, ChartCard>
  template: CardTemplate
  partnerId: string | null
  partners: { id: string; name: string }[]
}

export const emptyChart = (template: CardTemplate): ChartData => ({ layout: null, fan: [], fanEmpty: [], cards: new Map(), template, partnerId: null, partners: [] })

export async function loadChartData(db: Pick<TreeDb, 'query'>, request: ChartRequest): Promise<ChartData> {
  const { rootId, mode, template } = request
  if (!rootId) return emptyChart(template)
  const up = Math.min(request.up, generationLimits.up)
  const down = Math.min(request.down, generationLimits.down)
  const cardOptions = { factTypes: templateFactTypes(template), placeCountry: request.placeCountry }
  if (mode === 'fan') {
    // Partners are not drawn in a fan, so they are not read.
    const graph = await loadFamilyGraph(db, rootId, { up, down: 0, spouses: false })
    const fanOptions = { spread: request.fanSpread, lines: cardLineCount(template.levels.mid) }
    const fan = layoutFan(graph, rootId, up, fanOptions)
    const cards = await loadChartPersons(db, fan.map((s) => s.personId), cardOptions)
    return { ...emptyChart(template), fan, fanEmpty: fanEmptySlots(fan, up, fanOptions), cards }
  }
  const options: LayoutOptions = {
    orientation: mode === 'butterfly' ? 'horizontal' : request.orientation,
    cardW: template.width,
    cardH: cardHeight(template),
    collapsed: request.folded,
    includeSpouses: request.spouses,
  }
  let layout: ChartLayout
  let partnerId: string | null = null
  let partnerIds: string[] = []
  let graphCards: Promise<Map<string, ChartCard>> | null = null
  if (mode === 'butterfly') {
    let graph = await loadButterflyGraph(db, rootId, request.partnerId, up)
    partnerIds = graph.spouses.get(rootId) ?? []
    partnerId = request.partnerId ?? partnerIds[0] ?? null
    if (request.partnerId === null && partnerId !== null) graph = await loadButterflyGraph(db, rootId, partnerId, up)
    layout = layoutButterfly(graph, rootId, partnerId, up, options)
  } else {
    const graph = await loadFamilyGraph(db, rootId, {
      up: mode === 'descendants' ? 0 : up,
      down: mode === 'ancestors' ? 0 : down,
      spouses: request.spouses,
    })
    // Asked for before the layout is worked out, so the back end reads the cards meanwhile.
    graphCards = loadChartPersons(db, graphPersonIds(graph, rootId), cardOptions)
    layout =
      mode === 'ancestors'
        ? layoutPedigree(graph, rootId, up, options)
        : mode === 'descendants'
          ? layoutDescendants(graph, rootId, down, options)
          : layoutHourglass(graph, rootId, up, down, options)
  }
  const shownIds = [...layout.nodes.map((n) => n.personId), ...partnerIds]
  const cards = graphCards ? onlyThese(await graphCards, shownIds) : await loadChartPersons(db, shownIds, cardOptions)
  const partners = partnerIds.map((id) => ({ id, name: cards.get(id)?.displayName ?? '' }))
  return { ...emptyChart(template), layout, cards, partnerId, partners }
}

/** The cards of the persons drawn: a folded branch's persons were in the graph read. */
function onlyThese(cards: Map<string, ChartCard>, ids: readonly string[]): Map<string, ChartCard> {
  return new Map(ids.flatMap((id) => {
    const card = cards.get(id)
    return card ? [[id, card] as const] : []
  }))
}
