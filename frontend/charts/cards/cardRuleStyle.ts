// Conditional formatting of a card: every rule that applies lays its style keys over
// the style so far, so later rules win.
import type { CardRule, CardStyle, ChartCard } from './cardTemplate'

function applies(rule: CardRule, card: ChartCard, findingCount: number): boolean {
  const value = (rule.value ?? '').toLowerCase()
  switch (rule.when) {
    case 'missingSource':
      return !card.hasSource
    case 'hasIssue':
      return findingCount > 0
    case 'surname':
      return value !== '' && card.surname.toLowerCase().includes(value)
    case 'place':
      return value !== '' && [card.birthPlace, card.deathPlace, card.residence].some((place) => place.toLowerCase().includes(value))
    case 'sex':
      return card.sex === rule.value
    case 'living':
      return card.death.kind === 'none'
  }
}

export function cardRuleStyle(rules: readonly CardRule[], card: ChartCard, findingCount: number): CardStyle {
  const style: CardStyle = {}
  for (const rule of rules) if (applies(rule, card, findingCount)) Object.assign(style, rule.style)
  return style
}
