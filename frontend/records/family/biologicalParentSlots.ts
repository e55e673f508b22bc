import type { CommandTx } from '@/versions/CommandTx'

export interface ParentSlots {
  keep: string[]
  skipped: string[]
  /** The child's biological parents that are not candidates. */
  others: string[]
}

/**
 * Which candidates can still become the child's biological parent: none once two
 * others are, and not one of the same sex as another (sex U only by the count).
 */
export async function biologicalParentSlots(tx: CommandTx, childId: string, candidates: readonly string[]): Promise<ParentSlots> {
  const parents = await tx.query<{ parent_id: string; sex: string }>(
    "SELECT pc.parent_id, p.sex FROM parent_child pc JOIN persons p ON p.id = pc.parent_id WHERE pc.child_id = ? AND pc.type = 'biological'",
    [childId],
  )
  const others = parents.filter((parent) => !candidates.includes(parent.parent_id))
  const keep: string[] = []
  const skipped: string[] = []
  for (const candidate of candidates) {
    const sex = (await tx.get('persons', candidate))?.sex
    const taken = others.length >= 2 || ((sex === 'M' || sex === 'F') && others.some((other) => other.sex === sex))
    ;(taken ? skipped : keep).push(candidate)
  }
  return { keep, skipped, others: others.map((other) => other.parent_id) }
}
