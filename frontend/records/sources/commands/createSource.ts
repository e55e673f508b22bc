import type { Command } from '@/versions/command'
import { sourceColumns, type SourceFields } from './sourceFields'

export type CreateSourceArgs = SourceFields & { title: string }

export const createSource: Command<CreateSourceArgs, string> = {
  type: 'source.create',
  label: ({ title }) => `Bron toegevoegd: ${title.trim()}`,
  run(args, tx) {
    const id = tx.newId()
    tx.insert('sources', { id, ...sourceColumns(args) })
    return id
  },
}
