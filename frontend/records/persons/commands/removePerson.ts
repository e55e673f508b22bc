import { removeAiTraces } from '@/records/aiTraces'
import { removeDependants } from '@/records/dependants'
import { removeFacts } from '@/records/facts/commands/removeFacts'
import { removeParentLinkDependants } from '@/records/relationships/familyLinks'
import { deleteRelationship } from '@/records/relationships/deleteRelationship'
import { queryByIds } from '@/tree/idChunks'
import type { Command } from '@/versions/command'
import { displayNameOf } from './nameInput'

export interface RemovePersonArgs {
  id: string
  displayName?: string
}

/**
 * Removes the person with everything that hangs on the person, row by row and
 * dependants first, so the log holds every row and one undo restores the person whole;
 * nothing is left to the database's cascades. Queries see the tree as it was, so all
 * ids are collected before anything is written.
 */
export const removePerson: Command<RemovePersonArgs, void> = {
  type: 'person.delete',
  label: ({ displayName }) => (displayName ? `Persoon verwijderd: ${displayName}` : 'Persoon verwijderd'),
  async run({ id }, tx) {
    const byPerson = (sql: string) => tx.query(sql, [id])
    // Everything keyed by the person is read at once; the writes follow, dependants first.
    const [person, names, facts, parentLinks, personNotes, participants, relationships, religions, todos, memberships, notDuplicates, exceptions] =
      await Promise.all([
        tx.get('persons', id),
        // Storage order: the witness text is the first name as stored, primary or not.
        byPerson('SELECT * FROM names WHERE person_id = ? ORDER BY rowid'),
        byPerson("SELECT id FROM facts WHERE owner_type = 'person' AND owner_id = ?"),
        tx.query('SELECT * FROM parent_child WHERE child_id = ? UNION SELECT * FROM parent_child WHERE parent_id = ?', [id, id]),
        byPerson("SELECT id FROM notes WHERE target_type = 'person' AND target_id = ?"),
        byPerson('SELECT * FROM fact_participants WHERE person_id = ?'),
        tx.query('SELECT * FROM relationships WHERE person1_id = ? OR person2_id = ?', [id, id]),
        byPerson('SELECT * FROM person_religions WHERE person_id = ?'),
        byPerson('SELECT * FROM todos WHERE person_id = ?'),
        byPerson('SELECT * FROM group_members WHERE person_id = ?'),
        tx.query('SELECT * FROM not_duplicates WHERE person_a = ? OR person_b = ?', [id, id]),
        byPerson("SELECT * FROM validation_exceptions WHERE target_type = 'person' AND target_id = ?"),
      ])
    if (!person) throw new Error(`person ${id} does not exist`)
    const nameIds = names.map((name) => String(name.id))
    const factIds = facts.map((fact) => String(fact.id))
    const ownFacts = new Set(factIds)
    const factNotes = await queryByIds(tx, factIds, (list) => `SELECT id FROM notes WHERE target_type = 'fact' AND target_id IN (${list})`)

    await removeAiTraces(
      tx,
      { person: [id], fact: factIds },
      [...personNotes, ...factNotes].map((note) => String(note.id)),
    )
    await removeFacts(tx, factIds)
    // Names go with all that hangs on them: a note left on a removed name would be lost to every view.
    await removeDependants(tx, 'name', nameIds)
    await removeDependants(tx, 'person', [id])
    tx.deleteRead('names', names)
    await removeParentLinkDependants(
      tx,
      parentLinks.map((link) => String(link.id)),
    )
    tx.deleteRead('parent_child', parentLinks)
    tx.deleteRead('person_religions', religions)
    tx.deleteRead('todos', todos)
    tx.deleteRead('group_members', memberships)
    tx.deleteRead('not_duplicates', notDuplicates)
    tx.deleteRead('validation_exceptions', exceptions)

    // A witness on somebody else's fact stays there as a name.
    const witness = names.length === 0 ? '' : displayNameOf(names[0])
    for (const participant of participants) {
      if (ownFacts.has(String(participant.fact_id))) continue
      tx.updateRead('fact_participants', [participant], { person_id: null, name_text: participant.name_text ?? witness })
    }
    for (const relationship of relationships) {
      const other = relationship.person1_id === id ? relationship.person2_id : relationship.person1_id
      if (other == null || other === id) await deleteRelationship(tx, String(relationship.id))
      else tx.updateRead('relationships', [relationship], relationship.person1_id === id ? { person1_id: null } : { person2_id: null })
    }
    await tx.delete('persons', id)
  },
}
