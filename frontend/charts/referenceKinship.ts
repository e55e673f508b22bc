import type { TreeDb } from '@/tree/TreeDb'
import { descendantDepths, descendantIds, type DescendantDepths } from './descendants'
import { kekuleNumbers } from './kekule'

/** The reference person's ancestors with their Kekule numbers, and its descendants. */
export interface ReferenceKinship {
  referenceId: string
  kekule: Map<string, number[]>
  descendants: ReadonlySet<string>
  ancestorGenerations: number
  /** Each descendant's nearest generation, from which an edit's update starts. */
  descendantDepths: DescendantDepths
}

export async function referenceKinship(db: Pick<TreeDb, 'query'>, referenceId: string): Promise<ReferenceKinship> {
  const [ancestors, depths] = await Promise.all([kekuleNumbers(db, referenceId), descendantDepths(db, referenceId)])
  return { referenceId, kekule: ancestors.kekule, descendants: descendantIds(depths), ancestorGenerations: ancestors.generations, descendantDepths: depths }
}
