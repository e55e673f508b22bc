import type { PersonQuery } from '@/records/personQueries/personQuery'
import type { Command } from '@/versions/command'
import { groupName } from '../groupNames'
import { queryJsonToStore } from '../storedQuery'
import { addMemberRows } from '../memberRows'

export type GroupKind = 'manual' | 'query'

export interface CreateGroupArgs {
  name: string
  kind?: GroupKind
  query?: PersonQuery
  color?: string | null
  members?: string[]
}

export const createGroup: Command<CreateGroupArgs, string> = {
  type: 'group.create',
  label: ({ name }) => `Groep aangemaakt: ${name}`,
  async run({ name, kind, query, color, members }, tx) {
    if (kind !== undefined && kind !== 'manual' && kind !== 'query') throw new Error(`unknown group kind: ${kind}`)
    const id = tx.newId()
    tx.insert('groups', {
      id,
      name: groupName(name),
      kind: kind ?? 'manual',
      query_json: query === undefined ? null : queryJsonToStore(query),
      color: color ?? null,
    })
    await addMemberRows(tx, id, members ?? [])
    return id
  },
}
