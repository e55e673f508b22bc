import { defaultRoleOf } from '@/records/facts/factTypes'
import type { Command } from '@/versions/command'
import { missingFact } from './factInput'
import { checkSomebody, participantColumns, participantLabel, type ParticipantInput } from './participantInput'

export interface AddParticipantArgs extends ParticipantInput {
  factId: string
}

export const addParticipant: Command<AddParticipantArgs, string> = {
  type: 'participant.add',
  label: () => `${participantLabel} toegevoegd`,
  async run(args, tx) {
    const fact = await tx.get('facts', args.factId)
    if (!fact) throw missingFact(args.factId)
    const columns = participantColumns(args)
    checkSomebody(columns)
    if (columns.person_id != null && !(await tx.get('persons', columns.person_id))) throw new Error('unknown person')
    const [top] = await tx.query<{ top: number | null }>('SELECT MAX(sort_order) AS top FROM fact_participants WHERE fact_id = ?', [args.factId])
    const id = tx.newId()
    tx.insert('fact_participants', {
      id,
      fact_id: args.factId,
      sort_order: top?.top == null ? 0 : top.top + 1,
      ...columns,
      role: args.role || defaultRoleOf(String(fact.type)),
    })
    return id
  },
}
