import type { Command } from '@/versions/command'
import { applyChildOrder } from '../childOrder'

export interface ReorderChildrenArgs {
  relationshipId?: string
  parentId?: string
  childIds: string[]
}

/** Numbers the listed children by their place in the list; others keep their number. */
export const reorderChildren: Command<ReorderChildrenArgs, void> = {
  type: 'family.reorderChildren',
  label: () => 'Volgorde kinderen gewijzigd',
  async run({ relationshipId, parentId, childIds }, tx) {
    if (!relationshipId && !parentId) throw new Error('reorderChildren needs a relationship or a parent')
    await applyChildOrder(tx, relationshipId ?? null, parentId ?? '', childIds)
  },
}
