// The ancestors a decorative tree shows: one entry per Kekule number, so an ancestor
// reached along two lines has two leaves.
import type { TreeDb } from '@/tree/TreeDb'
import type { Translate } from '../cards/cardText'
import { loadChartPersons } from '../cards/loadChartPersons'
import { layoutFan } from '../fan/fanGeometry'
import { loadFamilyGraph } from '../queries/loadFamilyGraph'
import type { DecorativeEntry } from './decorativeTreeLayout'

/** Entries without photos; the panel adds those it has. */
export async function loadDecorativeEntries(db: Pick<TreeDb, 'query'>, personId: string, generations: number, t: Translate): Promise<DecorativeEntry[]> {
  const graph = await loadFamilyGraph(db, personId, { up: generations, down: 0, spouses: false })
  const sectors = layoutFan(graph, personId, generations)
  const cards = await loadChartPersons(db, sectors.map((s) => s.personId))
  return sectors.flatMap((sector) => {
    const card = cards.get(sector.personId)
    if (!card) return []
    return [{ kekule: sector.kekule, card: card.shielded && !card.displayName ? { ...card, displayName: t('share.shielded') } : card, photo: null }]
  })
}
