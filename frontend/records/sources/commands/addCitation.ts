import { nextSortOrder } from '@/records/sortOrder'
import type { Command } from '@/versions/command'
import { citationColumns, type CitationFields } from './citationFields'

export interface AddCitationArgs extends CitationFields {
  sourceId: string
  targetType: string
  targetId: string
}

export const addCitation: Command<AddCitationArgs, string> = {
  type: 'citation.add',
  label: () => 'Bronvermelding toegevoegd',
  async run({ sourceId, targetType, targetId, ...fields }, tx) {
    if (!(await tx.get('sources', sourceId))) throw new Error('unknown source')
    const id = tx.newId()
    const sortOrder = await nextSortOrder(tx, 'citations', targetType, targetId)
    tx.insert('citations', { id, source_id: sourceId, target_type: targetType, target_id: targetId, sort_order: sortOrder, ...citationColumns(fields) })
    return id
  },
}
