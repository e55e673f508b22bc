import type { FactOwner } from '@/records/facts/factTypes'
import type { Command } from '@/versions/command'
import { dateSuffix, emptyDateColumns, factColumns, type FactInput } from './factInput'

export interface CreateFactArgs extends FactInput {
  ownerType: FactOwner
  ownerId: string
  type: string
  /** The caller's name of the type, for the change log. */
  typeLabel?: string
}

export const createFact: Command<CreateFactArgs, string> = {
  type: 'fact.create',
  label: ({ type, typeLabel, date }) => `${typeLabel ?? type} toegevoegd${dateSuffix(date)}`,
  async run(args, tx) {
    const { ownerType, ownerId, type } = args
    if (!(await tx.get(ownerType === 'person' ? 'persons' : 'relationships', ownerId))) throw new Error(`${ownerType} ${ownerId} does not exist`)
    const [top] = await tx.query<{ top: number | null }>('SELECT MAX(sort_order) AS top FROM facts WHERE owner_type = ? AND owner_id = ?', [
      ownerType,
      ownerId,
    ])
    const id = tx.newId()
    tx.insert('facts', {
      id,
      owner_type: ownerType,
      owner_id: ownerId,
      type,
      sort_order: top?.top == null ? 0 : top.top + 1,
      ...emptyDateColumns,
      ...factColumns(args),
    })
    return id
  },
}
