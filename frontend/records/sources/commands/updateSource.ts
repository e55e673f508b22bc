import type { Command } from '@/versions/command'
import { sourceColumns, type SourceFields } from './sourceFields'

export type UpdateSourceArgs = SourceFields & { id: string }

export const updateSource: Command<UpdateSourceArgs, void> = {
  type: 'source.update',
  label: ({ title }) => (title?.trim() ? `Bron gewijzigd: ${title.trim()}` : 'Bron gewijzigd'),
  async run({ id, ...fields }, tx) {
    await tx.update('sources', id, sourceColumns(fields))
  },
}
