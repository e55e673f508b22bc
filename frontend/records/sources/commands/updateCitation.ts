import type { Command } from '@/versions/command'
import { citationColumns, type CitationFields } from './citationFields'

export interface UpdateCitationArgs extends CitationFields {
  id: string
}

export const updateCitation: Command<UpdateCitationArgs, void> = {
  type: 'citation.update',
  label: () => 'Bronvermelding gewijzigd',
  async run({ id, ...fields }, tx) {
    await tx.update('citations', id, citationColumns(fields))
  },
}
