import type { TreeDb } from '@/tree/TreeDb'
import { descendantSet } from './descendants'
import { kekuleNumbers } from './kekule'

/** The reference person's ancestors with their Kekule numbers, and its descendants. */
export interface ReferenceKinship {
  referenceId: string
  kekule: Map<string, number[]>
  descendants: Set<string>
  ancestorGenerations: number
}

export async function referenceKinship(db: Pick<TreeDb, 'query'>, referenceId: string): Promise<ReferenceKinship> {
  const [ancestors, descendants] = await Promise.all([kekuleNumbers(db, referenceId), descendantSet(db, referenceId)])
  return { referenceId, kekule: ancestors.kekule, descendants, ancestorGenerations: ancestors.generations }
}
