import { describe, expect, it } from 'vitest'
import { useKinshipStore } from '@/charts/stores/kinship'
import PersonPicker from '@/editing/components/PersonPicker.vue'
import QuickPersonRow from '@/editing/components/QuickPersonRow.vue'
import { personDisplayNames } from '@/records/persons/queries/personSummaries'
import { useFindingsForCard } from '@/search/issues/findingsForCard'
import { composeFeatures } from './composition'
import { soleSlotEntry } from './contributions/slots'

composeFeatures()

describe('composeFeatures', () => {
  it('fills each slot that takes one entry from the room that owns what it answers', () => {
    expect(soleSlotEntry('editing.cardFindings')).toBe(useFindingsForCard)
    expect(soleSlotEntry('editing.kinship')).toBe(useKinshipStore)
    expect(soleSlotEntry('versions.personNames')).toBe(personDisplayNames)
    expect(soleSlotEntry('search.personPieces')).toEqual({ picker: PersonPicker, row: QuickPersonRow })
  })
})
