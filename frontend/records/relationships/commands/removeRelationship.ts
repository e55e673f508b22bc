import type { Command } from '@/versions/command'
import { deleteRelationship } from '../deleteRelationship'

export const removeRelationship: Command<{ id: string }, void> = {
  type: 'family.removeRelationship',
  label: () => 'Relatie verwijderd',
  run: ({ id }, tx) => deleteRelationship(tx, id),
}

/** The same removal, asked for from the partner's side. */
export const unlinkPartner: Command<{ relationshipId: string }, void> = {
  type: 'family.unlinkPartner',
  label: () => 'Partner ontkoppeld',
  run: ({ relationshipId }, tx) => deleteRelationship(tx, relationshipId),
}
