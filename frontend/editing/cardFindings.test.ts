import { afterEach, describe, expect, it } from 'vitest'
import type { Finding } from '@/search/checks/checkModel'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import { useCardFindings, type CardFindings } from './cardFindings'

afterEach(() => clearSlot('editing.cardFindings'))

describe('the findings of the person card', () => {
  it('shows none and guards nothing while no room fills it', async () => {
    const findings = useCardFindings()
    expect([findings.person, findings.personCount, findings.forField('birth')]).toEqual([[], 0, []])
    expect(await findings.guardVital('p1', 'death', { kind: 'none' } as never)).toEqual([])
  })

  it('reads the findings of the room that fills it', () => {
    const filled: CardFindings = { ...useCardFindings(), person: [{ ruleId: 'r' } as Finding], personCount: 1 }
    fillSlot('editing.cardFindings', [() => filled], 'search')
    expect(useCardFindings()).toBe(filled)
  })

  it('refuses a second room that fills it', () => {
    fillSlot('editing.cardFindings', [() => useCardFindings()], 'search')
    fillSlot('editing.cardFindings', [() => useCardFindings()], 'charts')
    expect(() => useCardFindings()).toThrow(/charts fills the slot "editing.cardFindings"/)
  })
})
