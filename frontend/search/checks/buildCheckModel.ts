// Reads the check model: the whole tree, or one person with the relatives that
// person's checks need.
import type { TreeDb } from '@/tree/TreeDb'
import { assembleModel } from './assembleModel'
import type { CheckModel } from './checkModel'
import { readCircle, readExceptions, readParticipantIds, readPersonRows } from './checkRows'
import { julianDayOf } from './dateInterval'
import { Pacer } from '@/shell/lib/pacer'
import { readTreeModel } from './readTreeModel'

type Db = Pick<TreeDb, 'query' | 'queryRows'>

export async function buildCheckModel(db: Db, now: Date, personId: string | null): Promise<CheckModel> {
  const today = julianDayOf(now)
  if (personId === null) return readTreeModel(db, today, new Pacer())
  const [{ links, rels }, participantIds, exceptions] = await Promise.all([
    readCircle(db, [personId]),
    readParticipantIds(db, [personId]),
    readExceptions(db),
  ])
  const personIds = new Set([personId, ...participantIds])
  for (const [, childId, parentId] of links) personIds.add(childId).add(parentId)
  for (const [, p1, p2] of rels) for (const partner of [p1, p2]) if (partner) personIds.add(partner)
  const rows = await readPersonRows(db, [...personIds], rels.map(([id]) => id))
  return assembleModel({ ...rows, links, rels, exceptions }, today)
}
