// What the fan needs of the cards beyond the card data: a name for every shielded
// ancestor, and the field texts of each sector at the `mid` level.
import type { CardField, ChartCard } from '../cards/cardTemplate'
import type { Translate } from '../cards/cardText'
import type { FanSector } from '../fan/fanGeometry'
import { fanFieldTexts } from '../fan/fanLabels'

/** A shielded card without a name is labelled as shielded. */
export function namedFanCards(cards: ReadonlyMap<string, ChartCard>, t: Translate): Map<string, ChartCard> {
  const named = new Map(cards)
  for (const [id, card] of cards) if (card.shielded && !card.displayName) named.set(id, { ...card, displayName: t('share.shielded') })
  return named
}

/** Sector id → its field texts. */
export function fanSectorFields(sectors: readonly FanSector[], cards: ReadonlyMap<string, ChartCard>, fields: readonly CardField[], t: Translate): Map<string, string[]> {
  const texts = new Map<string, string[]>()
  for (const sector of sectors) {
    const card = cards.get(sector.personId)
    if (card) texts.set(sector.id, fanFieldTexts(fields, card, { t, kekule: sector.kekule }))
  }
  return texts
}
