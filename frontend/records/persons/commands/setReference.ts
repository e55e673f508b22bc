import type { Command } from '@/versions/command'
import { referenceKey } from '../favoriteList'

export interface SetReferenceArgs {
  /** The reference person, or null to have none. */
  personId: string | null
  displayName?: string
}

export const setReference: Command<SetReferenceArgs, void> = {
  type: 'tree.setReference',
  label: ({ personId, displayName }) =>
    personId === null ? 'Referentiepersoon gewist' : `Referentiepersoon ingesteld${displayName ? `: ${displayName}` : ''}`,
  async run({ personId }, tx) {
    const row = await tx.get('meta', referenceKey)
    if (personId === null) {
      if (row) await tx.delete('meta', referenceKey)
    } else if (row) await tx.update('meta', referenceKey, { value: personId })
    else tx.insert('meta', { key: referenceKey, value: personId })
  },
}
