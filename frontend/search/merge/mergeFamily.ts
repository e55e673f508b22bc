// The merged-away person's family: parent links move to the kept person unless that
// link exists already, a couple of the two goes, and two relationships with the same
// partner become one.
import { moveDependantsOf, removeDependants } from '@/records/dependants'
import { removeAiTraces } from '@/records/aiTraces'
import { parentLinkTargetType } from '@/records/relationships/familyLinks'
import { deleteRelationship, relationshipTargetType } from '@/records/relationships/deleteRelationship'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'
import { foldFacts } from './foldFacts'
import { sameFact } from './mergeRules'
import { removeExceptions, repointAiProposals, repointExceptions } from './repoint'

export async function mergeParentLinks(tx: CommandTx, keepId: string, dropId: string): Promise<void> {
  const links = await tx.query('SELECT * FROM parent_child WHERE child_id IN (?, ?) OR parent_id IN (?, ?)', [keepId, dropId, keepId, dropId])
  const keptParents = new Map(links.filter((link) => link.child_id === keepId).map((link) => [link.parent_id, String(link.id)]))
  const keptChildren = new Map(links.filter((link) => link.parent_id === keepId).map((link) => [link.child_id, String(link.id)]))
  const gone: Row[] = []
  const folds = new Map<string, string>()
  for (const link of links) {
    const asChild = link.child_id === dropId
    if (!asChild && link.parent_id !== dropId) continue
    const other = asChild ? link.parent_id : link.child_id
    const existing = (asChild ? keptParents : keptChildren).get(other)
    // A link between the two would make the person their own parent.
    if (other === keepId) gone.push(link)
    else if (existing !== undefined) folds.set(String(link.id), existing)
    else tx.updateRead('parent_child', [link], asChild ? { child_id: keepId } : { parent_id: keepId })
  }
  // What was said of a link that already exists stays with it; a link with oneself goes with all on it.
  await moveDependantsOf(tx, parentLinkTargetType, folds)
  await removeDependants(
    tx,
    parentLinkTargetType,
    gone.map((link) => String(link.id)),
  )
  tx.deleteRead('parent_child', [...gone, ...links.filter((link) => folds.has(String(link.id)))])
}

/** A couple of the kept and the merged-away person goes, with its events and every trace of them. */
async function removeCouple(tx: CommandTx, relationshipId: string): Promise<void> {
  const events = (await tx.query("SELECT id FROM facts WHERE owner_type = 'relationship' AND owner_id = ?", [relationshipId])).map((row) => String(row.id))
  await removeAiTraces(tx, { relationship: [relationshipId], fact: events }, [])
  await removeExceptions(tx, relationshipTargetType, [relationshipId])
  await removeExceptions(tx, 'fact', events)
  await deleteRelationship(tx, relationshipId)
}

export async function mergeRelationships(tx: CommandTx, keepId: string, dropId: string): Promise<void> {
  const relationships = await tx.query('SELECT * FROM relationships WHERE person1_id IN (?, ?) OR person2_id IN (?, ?) ORDER BY created_at, id', [
    keepId,
    dropId,
    keepId,
    dropId,
  ])
  const byPartner = new Map<string, Row[]>()
  for (const relationship of relationships) {
    const swap = (id: Row[string]) => (id === dropId ? keepId : id)
    const person1 = swap(relationship.person1_id)
    const person2 = swap(relationship.person2_id)
    if (person1 === keepId && person2 === keepId) {
      await removeCouple(tx, String(relationship.id))
      continue
    }
    if (person1 !== relationship.person1_id || person2 !== relationship.person2_id) {
      tx.updateRead('relationships', [relationship], { person1_id: person1, person2_id: person2 })
    }
    const other = person1 === keepId ? person2 : person1
    if (other != null) byPartner.set(String(other), [...(byPartner.get(String(other)) ?? []), relationship])
  }
  const merges = new Map<string, string>()
  for (const [, [survivor, ...later]] of byPartner) for (const relationship of later) merges.set(String(relationship.id), String(survivor.id))
  await foldRelationships(tx, merges)
}

/** Each merged-away relationship's events, attachments and children go to its survivor; the survivor keeps its type and certainty. */
async function foldRelationships(tx: CommandTx, merges: ReadonlyMap<string, string>): Promise<void> {
  if (merges.size === 0) return
  const ids = [...new Set([...merges.keys(), ...merges.values()])]
  const [facts, children] = await Promise.all([
    queryByIds(tx, ids, (list) => `SELECT * FROM facts WHERE owner_type = 'relationship' AND owner_id IN (${list}) ORDER BY sort_order, created_at`),
    queryByIds(tx, [...merges.keys()], (list) => `SELECT * FROM parent_child WHERE relationship_id IN (${list})`),
  ])
  const eventsOf = new Map<string, Row[]>()
  for (const fact of facts) eventsOf.set(String(fact.owner_id), [...(eventsOf.get(String(fact.owner_id)) ?? []), fact])
  const factFolds = new Map<string, string>()
  const counts = new Map<string, number>()
  for (const [fromId, intoId] of merges) {
    const survivorEvents = eventsOf.get(intoId) ?? []
    let next = counts.get(intoId) ?? survivorEvents.length
    for (const fact of eventsOf.get(fromId) ?? []) {
      const equal = survivorEvents.find((other) => sameFact(other, fact))
      if (equal) {
        factFolds.set(String(fact.id), String(equal.id))
        continue
      }
      tx.updateRead('facts', [fact], { owner_id: intoId, sort_order: next++ })
      survivorEvents.push(fact)
    }
    counts.set(intoId, next)
    eventsOf.set(intoId, survivorEvents)
  }
  await foldFacts(tx, facts, factFolds, { foldParticipants: false })
  await Promise.all([moveDependantsOf(tx, relationshipTargetType, merges), repointAiProposals(tx, relationshipTargetType, merges), repointExceptions(tx, relationshipTargetType, merges)])
  for (const link of children) tx.updateRead('parent_child', [link], { relationship_id: merges.get(String(link.relationship_id)) })
  for (const relationshipId of merges.keys()) await tx.delete('relationships', relationshipId)
}
