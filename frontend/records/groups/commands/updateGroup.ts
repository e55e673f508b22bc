import type { PersonQuery } from '@/records/personQueries/personQuery'
import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'
import { groupName } from '../groupNames'
import { queryJsonToStore } from '../storedQuery'

export interface UpdateGroupArgs {
  id: string
  name?: string
  color?: string | null
  query?: PersonQuery
}

/** Renames, recolours or gives a new query; the kind of a group never changes. */
export const updateGroup: Command<UpdateGroupArgs, void> = {
  type: 'group.update',
  label: ({ name }) => (name === undefined ? 'Groep gewijzigd' : `Groep gewijzigd: ${name}`),
  async run({ id, name, color, query }, tx) {
    const patch: Row = {}
    if (name !== undefined) patch.name = groupName(name)
    if (color !== undefined) patch.color = color
    if (query !== undefined) patch.query_json = queryJsonToStore(query)
    await tx.update('groups', id, patch)
  },
}
