import { describe, expect, it } from 'vitest'
import { exact } from '@/records/dates/dateBuilders.testing'
import { cardRuleStyle } from './cardRuleStyle'
import { blankCard } from './cards.testing'
import type { CardRule } from './cardTemplate'

const rule = (when: CardRule['when'], value?: string): CardRule => ({ id: when, when, value, style: { fill: '#ffee00' } })

describe('card rule styles', () => {
  it('lets a later rule win over an earlier one', () => {
    const rules: CardRule[] = [
      { id: 'a', when: 'surname', value: 'jansen', style: { fill: '#ffff00', bold: true } },
      { id: 'b', when: 'missingSource', style: { fill: '#ff0000' } },
    ]
    expect(cardRuleStyle(rules, blankCard(), 0)).toEqual({ fill: '#ff0000', bold: true })
  })

  it.each([
    ['missingSource', undefined, blankCard(), 0, true],
    ['missingSource', undefined, blankCard({ hasSource: true }), 0, false],
    ['hasIssue', undefined, blankCard(), 1, true],
    ['hasIssue', undefined, blankCard(), 0, false],
    ['surname', 'JAN', blankCard(), 0, true],
    ['surname', '', blankCard(), 0, false],
    ['surname', 'pietersen', blankCard(), 0, false],
    ['place', 'leid', blankCard({ residence: 'Leiden' }), 0, true],
    ['place', '', blankCard({ residence: 'Leiden' }), 0, false],
    ['sex', 'M', blankCard(), 0, true],
    ['sex', 'm', blankCard(), 0, false],
    ['living', undefined, blankCard(), 0, true],
    ['living', undefined, blankCard({ death: exact(1920) }), 0, false],
  ] as const)('%s %s', (when, value, card, findings, hit) => {
    expect(cardRuleStyle([rule(when, value)], card, findings)).toEqual(hit ? { fill: '#ffee00' } : {})
  })
})
