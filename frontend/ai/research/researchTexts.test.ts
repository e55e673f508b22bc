import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import { describeClue, signalLine } from './researchTexts'

const t = (key: string, values?: Record<string, unknown>) => i18n.global.t(key, values ?? {})
const factLabel = (tag: string) => ({ BAPM: 'baptism', BURI: 'burial' })[tag] ?? tag

describe('research texts', () => {
  it('describes a witness with the names and the relation label, "…" for a name not yet known', () => {
    i18n.global.locale.value = 'en'
    const names = new Map([['a', 'Klaas Visser']])
    const clue = { detector: 'witnessRelative' as const, personIds: ['a', 'b'], action: { type: 'linkWitness' as const, participantId: 'w', personId: 'b', relation: 'father' as const, beforePersonId: null, beforeRelation: null } }
    expect(describeClue(t, clue, (id) => names.get(id))).toBe('Witness … is the father of Klaas Visser')
  })

  it('joins signals with their fact and relation labels', () => {
    i18n.global.locale.value = 'en'
    const line = signalLine(t, factLabel, [
      { key: 'linkedRelative', params: { relation: 'mother', fact: 'BAPM' } },
      { key: 'ageMismatch', params: { fact: 'BURI', age: 40, year: 1842, born: 1799, implied: 1802 } },
    ])
    expect(line).toBe('linked at baptism without relation; is the mother · burial 1842 at age 40 points to 1802, not 1799')
  })
})
