// Kind `duplicate`: mark the pair as different, or merge the dropped person into the kept one.
import { markPairNotSame } from '@/search/duplicates/commands/markNotSame'
import { mergePersonsInto } from '@/search/merge/commands/mergePersons'
import type { ProposalApplier } from '../proposals/appliers'
import { normalizeDuplicatePayload } from './duplicatePayload'

export const duplicateApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const { keepId, dropId } = normalizeDuplicatePayload(payload)
    if (typeof keepId !== 'string' || typeof dropId !== 'string' || !keepId || !dropId || keepId === dropId) return false
    const [kept, dropped] = await Promise.all([tx.get('persons', keepId), tx.get('persons', dropId)])
    if (!kept || !dropped) return false
    const [a, b] = keepId < dropId ? [keepId, dropId] : [dropId, keepId]
    return (await tx.get('not_duplicates', [a, b])) === null
  },
  async apply(_row, payload, tx) {
    const { keepId, dropId, action, choices } = normalizeDuplicatePayload(payload)
    if (action === 'notSame') await markPairNotSame(tx, keepId, dropId)
    else await mergePersonsInto(tx, keepId, dropId, choices)
  },
}
