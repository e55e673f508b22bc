import type { Command } from '@/versions/command'

export interface ReorderFactsArgs {
  order: readonly string[]
}

/** Each listed fact takes its position in the list; unknown ids leave a gap, unlisted facts stay. */
export const reorderFacts: Command<ReorderFactsArgs, void> = {
  type: 'fact.reorder',
  label: () => 'Feiten herordend',
  async run({ order }, tx) {
    for (const [position, id] of order.entries()) {
      const fact = await tx.get('facts', id)
      if (fact && fact.sort_order !== position) await tx.update('facts', id, { sort_order: position })
    }
  },
}
