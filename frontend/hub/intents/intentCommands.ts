// Each checked intent as the command it stands for, built from the commands the
// editors use, so that a taken-in change writes exactly what the same edit here would.
import { parseGenDate } from '@/records/dates/parseDate'
import { createFact } from '@/records/facts/commands/createFact'
import { deleteFact } from '@/records/facts/commands/deleteFact'
import { updateFact } from '@/records/facts/commands/updateFact'
import type { FactInput } from '@/records/facts/commands/factInput'
import { addChild } from '@/records/family/commands/addChild'
import { createPersonAndLink, type LinkRole } from '@/records/family/commands/createPersonAndLink'
import { removeChild } from '@/records/family/commands/removeChild'
import { addMedia } from '@/records/media/commands/addMedia'
import { captionMedia } from '@/records/media/commands/captionMedia'
import { setPrimaryMedia } from '@/records/media/commands/setPrimaryMedia'
import { updateMedia } from '@/records/media/commands/updateMedia'
import { setNote } from '@/records/notes/commands/setNote'
import { addName } from '@/records/persons/commands/addName'
import { createPerson } from '@/records/persons/commands/createPerson'
import type { NameInput } from '@/records/persons/commands/nameInput'
import { removeName } from '@/records/persons/commands/removeName'
import { setPrimaryName } from '@/records/persons/commands/setPrimaryName'
import { updateName } from '@/records/persons/commands/updateName'
import { updatePersonFields } from '@/records/persons/commands/updatePersonFields'
import { relationshipBetween } from '@/records/relationships/familyLinks'
import { addParent } from '@/records/relationships/commands/addParent'
import { createRelationship } from '@/records/relationships/commands/createRelationship'
import { removeParent } from '@/records/relationships/commands/removeParent'
import { unlinkPartner } from '@/records/relationships/commands/removeRelationship'
import { updateRelationship } from '@/records/relationships/commands/updateRelationship'
import { addCitation } from '@/records/sources/commands/addCitation'
import { createSource } from '@/records/sources/commands/createSource'
import { removeCitation } from '@/records/sources/commands/removeCitation'
import { updateCitation } from '@/records/sources/commands/updateCitation'
import { addTodo } from '@/records/todos/commands/addTodo'
import { removeTodo } from '@/records/todos/commands/removeTodo'
import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'
import { placeForIntent, relationshipForChild } from './intentLookups'
import { updateRelationFacts } from './relationFacts'
import type { Plain } from './intentRules'
import type { Intent, IntentType } from './validateIntent'

export type IntentResult = Record<string, unknown>

export interface IntentCommand {
  command: Command<void, IntentResult>
  /** The ids the command's first new records get, in order. */
  presetIds: string[]
}

/** Runs one editor command inside the intent's transaction and gives its result and label. */
async function step<Args, Result>(tx: CommandTx, command: Command<Args, Result>, args: Args): Promise<{ result: Result; label: string }> {
  const result = await command.run(args, tx)
  return { result, label: command.label(args, { now: tx.now }, result) }
}

const str = (intent: Plain, member: string) => intent[member] as string
/** The members of `intent` among `members` that were sent, under their own names. */
function sent(intent: Plain, members: Readonly<Record<string, string>>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(members).filter(([member]) => intent[member] !== undefined).map(([member, argument]) => [argument, intent[member]]))
}

function nameInput(parts: unknown, intent: Plain): NameInput {
  return { ...(parts as NameInput), ...sent(intent, { nameType: 'type', certainty: 'certainty' }) }
}

async function factInput(tx: CommandTx, intent: Plain): Promise<{ input: FactInput; placeId: string | null | undefined }> {
  const placeId = await placeForIntent(tx, intent.placeId, intent.placeName)
  const input: FactInput = sent(intent, { customType: 'customType', certainty: 'certainty', description: 'description' })
  if (typeof intent.date === 'string') input.date = parseGenDate(intent.date)
  if (placeId !== undefined) input.placeId = placeId
  return { input, placeId }
}

const withPlace = (result: IntentResult, placeId: string | null | undefined) => (typeof placeId === 'string' ? { ...result, placeId } : result)

async function firstNote(tx: CommandTx, targetType: unknown, targetId: unknown, field: unknown) {
  const [note] = await tx.query<{ id: string; text: string }>(
    'SELECT id, text FROM notes WHERE target_type = ? AND target_id = ? AND field IS ? ORDER BY sort_order, created_at, id LIMIT 1',
    [String(targetType), String(targetId), (field as string | null) ?? null],
  )
  return note ?? null
}

async function mustGet(tx: CommandTx, table: string, id: string, missing: string) {
  const row = await tx.get(table, id)
  if (!row) throw new Error(missing)
  return row
}

type Conversion = (intent: Intent, tx: CommandTx) => Promise<{ type?: string; label: string; result: IntentResult }>

const conversions: Readonly<Record<Exclude<IntentType, 'history.undo'>, Conversion>> = {
  async 'person.add'(intent, tx) {
    const relation = intent.relation as Plain | null | undefined
    if (!relation) {
      const { label, result } = await step(tx, createPerson, { id: intent.personId as string, sex: (intent.sex as string | undefined) ?? 'U', name: intent.name as NameInput })
      return { type: createPerson.type, label, result: { personId: result } }
    }
    const role = relation.role as string
    const from = str(relation, 'personId')
    const relationshipId = await relationshipForChild(tx, from, relation.relationshipId, relation.partnerId)
    const args = {
      role: (role === 'child' ? 'son' : role) as LinkRole,
      fromPersonId: from,
      name: intent.name as Record<string, string | null>,
      sex: (intent.sex as string | undefined) ?? (role === 'child' ? 'U' : undefined),
      ...(relationshipId === null ? {} : { relationshipId }),
    }
    const { label, result } = await step(tx, createPersonAndLink, args)
    const linked = result.relationshipId === null ? {} : { relationshipId: result.relationshipId }
    return { type: createPersonAndLink.type, label: role === 'child' ? 'Kind toegevoegd' : label, result: { personId: result.personId, ...linked } }
  },
  async 'name.add'(intent, tx) {
    const args = { personId: str(intent, 'personId'), name: nameInput(intent.name, intent), ...(intent.makePrimary === true ? { makePrimary: true } : {}) }
    const { label, result } = await step(tx, addName, args)
    return { type: addName.type, label, result: { nameId: result } }
  },
  async 'name.update'(intent, tx) {
    const id = str(intent, 'nameId')
    const { label } = await step(tx, updateName, { id, patch: nameInput(intent.patch, intent) })
    if (intent.makePrimary === true) await setPrimaryName.run({ id }, tx)
    return { type: updateName.type, label, result: { nameId: id } }
  },
  async 'name.remove'(intent, tx) {
    const id = str(intent, 'nameId')
    const { label } = await step(tx, removeName, { id })
    return { type: removeName.type, label, result: { nameId: id } }
  },
  async 'fact.add'(intent, tx) {
    const { input, placeId } = await factInput(tx, intent)
    const { label, result } = await step(tx, createFact, { ...input, ownerType: 'person', ownerId: str(intent, 'personId'), type: str(intent, 'factType') })
    return { type: createFact.type, label, result: withPlace({ factId: result }, placeId) }
  },
  async 'fact.update'(intent, tx) {
    const { input, placeId } = await factInput(tx, intent)
    const id = str(intent, 'factId')
    const { label } = await step(tx, updateFact, { ...input, id })
    return { type: updateFact.type, label, result: withPlace({ factId: id }, placeId) }
  },
  async 'fact.remove'(intent, tx) {
    const id = str(intent, 'factId')
    await deleteFact.run({ id }, tx)
    return { type: deleteFact.type, label: 'Feit verwijderd', result: { factId: id } }
  },
  async 'person.update'(intent, tx) {
    const id = str(intent, 'personId')
    const { label } = await step(tx, updatePersonFields, { id, ...sent(intent, { sex: 'sex', living: 'living', stillborn: 'stillborn', privacy: 'privacy' }) })
    return { type: updatePersonFields.type, label, result: { personId: id } }
  },
  async 'family.link'(intent, tx) {
    const [personId, otherId] = [str(intent, 'personId'), str(intent, 'otherId')]
    if (intent.role === 'father' || intent.role === 'mother') {
      const linkId = await addParent.run({ childId: personId, parentId: otherId }, tx)
      return { type: addParent.type, label: intent.role === 'father' ? 'Vader gekoppeld' : 'Moeder gekoppeld', result: { linkId } }
    }
    if (intent.role === 'partner') {
      if ((await relationshipBetween(tx, personId, otherId)) !== null) throw new Error('these persons are partners already')
      const relationshipId = await createRelationship.run({ person1Id: personId, person2Id: otherId }, tx)
      return { type: createRelationship.type, label: 'Partner gekoppeld', result: { relationshipId } }
    }
    const relationshipId = await relationshipForChild(tx, personId, intent.relationshipId, intent.partnerId)
    const { skipped } = await addChild.run(relationshipId === null ? { childId: otherId, parentId: personId } : { childId: otherId, relationshipId }, tx)
    return { type: addChild.type, label: 'Kind gekoppeld', result: skipped.length > 0 ? { skipped: skipped.join(',') } : {} }
  },
  async 'family.unlink'(intent, tx) {
    const personId = str(intent, 'personId')
    if (intent.kind === 'parent') {
      await removeParent.run({ childId: personId, parentId: str(intent, 'otherId') }, tx)
      return { type: removeParent.type, label: 'Ouder ontkoppeld', result: {} }
    }
    if (intent.kind === 'child') {
      const childId = str(intent, 'otherId')
      await removeChild.run(typeof intent.relationshipId === 'string' ? { childId, relationshipId: intent.relationshipId } : { childId, parentId: personId }, tx)
      return { type: removeChild.type, label: 'Kind ontkoppeld', result: {} }
    }
    const relationshipId = str(intent, 'relationshipId')
    const couple = await tx.get('relationships', relationshipId)
    if (!couple || (couple.person1_id !== personId && couple.person2_id !== personId)) throw new Error('that relationship does not belong to this person')
    await unlinkPartner.run({ relationshipId }, tx)
    return { type: unlinkPartner.type, label: 'Partner ontkoppeld', result: {} }
  },
  async 'relationship.update'(intent, tx) {
    const id = str(intent, 'relationshipId')
    await mustGet(tx, 'relationships', id, 'relationship does not exist')
    if (intent.relType !== undefined || intent.certainty !== undefined) await updateRelationship.run({ id, ...sent(intent, { relType: 'type', certainty: 'certainty' }) }, tx)
    if (intent.facts !== undefined) await updateRelationFacts(tx, id, intent.facts as Plain)
    return { type: updateRelationship.type, label: 'Relatie gewijzigd', result: { relationshipId: id } }
  },
  async 'source.add'(intent, tx) {
    const target = intent.target as Plain
    const { label, result: sourceId } = await step(tx, createSource, { title: str(intent, 'title') })
    const page = typeof intent.page === 'string' && intent.page !== '' ? { page: intent.page } : {}
    const citationId = await addCitation.run({ sourceId, targetType: str(target, 'type'), targetId: str(target, 'id'), ...page }, tx)
    return { type: createSource.type, label, result: { sourceId, citationId } }
  },
  async 'citation.update'(intent, tx) {
    const id = str(intent, 'citationId')
    await updateCitation.run({ id, ...sent(intent, { page: 'page', text: 'text' }) }, tx)
    return { type: updateCitation.type, label: 'Bronvermelding gewijzigd', result: { citationId: id } }
  },
  async 'citation.remove'(intent, tx) {
    const id = str(intent, 'citationId')
    await removeCitation.run({ id }, tx)
    return { type: removeCitation.type, label: 'Bronvermelding verwijderd', result: { citationId: id } }
  },
  async 'note.add'(intent, tx) {
    const target = intent.target as Plain
    const added = str(intent, 'text').trim()
    const existing = await firstNote(tx, target.type, target.id, null)
    await setNote.run({ targetType: str(target, 'type'), targetId: str(target, 'id'), text: existing ? `${existing.text}\n\n${added}` : added }, tx)
    return { type: setNote.type, label: 'Notitie toegevoegd', result: {} }
  },
  'note.update': (intent, tx) => rewriteNote(intent, tx, str(intent, 'text'), 'Notitie gewijzigd'),
  'note.remove': (intent, tx) => rewriteNote(intent, tx, '', 'Notitie verwijderd'),
  async 'media.add'(intent, tx) {
    const target = intent.target as Plain
    const nullable = (member: string) => (intent[member] as string | null | undefined) ?? null
    const args = {
      fileName: str(intent, 'fileName'),
      hash: str(intent, 'hash'),
      originalName: nullable('originalName'),
      mime: nullable('mime'),
      title: nullable('title'),
      link: { targetType: str(target, 'type'), targetId: str(target, 'id') },
    }
    const { label, result } = await step(tx, addMedia, args)
    return { type: addMedia.type, label, result: result.linkId === null ? { mediaId: result.mediaId } : { mediaId: result.mediaId, linkId: result.linkId } }
  },
  async 'media.update'(intent, tx) {
    const linkId = str(intent, 'linkId')
    const link = await mustGet(tx, 'media_links', linkId, 'unknown media link')
    const mediaId = String(link.media_id)
    if (intent.title !== undefined) await updateMedia.run({ id: mediaId, title: intent.title as string | null }, tx)
    if (intent.caption !== undefined) await captionMedia.run({ linkId, caption: intent.caption as string | null }, tx)
    if (intent.primary === true) await setPrimaryMedia.run({ linkId }, tx)
    return { type: updateMedia.type, label: 'Foto gewijzigd', result: { linkId, mediaId } }
  },
  async 'todo.add'(intent, tx) {
    const personId = str(intent, 'personId')
    await mustGet(tx, 'persons', personId, 'unknown person')
    const text = str(intent, 'text')
    const todoId = await addTodo.run({ personId, text, ...sent(intent, { priority: 'priority' }) }, tx)
    return { type: addTodo.type, label: `Uitzoeken toegevoegd: ${text.trim()}`, result: { todoId } }
  },
  async 'todo.update'(intent, tx) {
    const id = str(intent, 'todoId')
    const todo = await mustGet(tx, 'todos', id, 'todo does not exist')
    const patch: Record<string, string | number | null> = {}
    if (typeof intent.text === 'string') patch.text = intent.text.trim()
    if (typeof intent.priority === 'number') patch.priority = intent.priority
    if (typeof intent.done === 'boolean' && intent.done !== (todo.done === 1)) {
      patch.done = intent.done ? 1 : 0
      patch.done_at = intent.done ? tx.now : null
    }
    await tx.update('todos', id, patch)
    return { type: 'todo.update', label: 'Uitzoeken gewijzigd', result: { todoId: id } }
  },
  async 'todo.remove'(intent, tx) {
    const id = str(intent, 'todoId')
    await removeTodo.run({ id }, tx)
    return { type: removeTodo.type, label: 'Uitzoeken verwijderd', result: { todoId: id } }
  },
}

async function rewriteNote(intent: Intent, tx: CommandTx, text: string, label: string) {
  const id = str(intent, 'noteId')
  const note = await mustGet(tx, 'notes', id, 'note does not exist')
  const first = await firstNote(tx, note.target_type, note.target_id, note.field)
  if (first?.id !== id) throw new Error('not the note of this field')
  await setNote.run({ targetType: String(note.target_type), targetId: String(note.target_id), field: (note.field as string | null) ?? null, text }, tx)
  return { type: setNote.type, label, result: { noteId: id } }
}

/** The command an intent stands for; none for an undo, which is never taken in. */
export function intentToCommand(intent: Intent): IntentCommand | null {
  if (intent.type === 'history.undo') return null
  const convert = conversions[intent.type]
  let label = ''
  const command: Command<void, IntentResult> = {
    type: intent.type,
    label: () => label,
    async run(_args, tx) {
      const done = await convert(intent, tx)
      label = done.label
      if (done.type) command.type = done.type
      return done.result
    },
  }
  const presetIds = [intent.type === 'person.add' && intent.relation ? intent.personId : intent.type === 'todo.add' ? intent.todoId : undefined].filter(
    (id): id is string => typeof id === 'string',
  )
  return { command, presetIds }
}
