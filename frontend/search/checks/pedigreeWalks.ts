// Walks up and down the parent links of a check model, each person once and at most
// a bounded number of steps, so a cycle or a heavily collapsed pedigree ends quickly.
import { childLinks, parentLinks, type CheckModel } from './checkModel'

/** How many persons a walk expands, at most. */
export const WALK_LIMIT = 20_000

function walk(starts: readonly string[], next: (id: string) => readonly string[]): Set<string> {
  const seen = new Set<string>(starts)
  const stack = [...seen]
  let steps = 0
  while (stack.length > 0 && steps++ < WALK_LIMIT) {
    for (const id of next(stack.pop()!)) {
      if (seen.has(id)) continue
      seen.add(id)
      stack.push(id)
    }
  }
  return seen
}

const parentsOf = (m: CheckModel) => (id: string) => parentLinks(m, id).map((link) => link.parentId)
const childrenOf = (m: CheckModel) => (id: string) => childLinks(m, id).map((link) => link.childId)

export const ancestorsAndSelf = (m: CheckModel, id: string) => walk([id], parentsOf(m))
export const descendantsAndSelf = (m: CheckModel, id: string) => walk([id], childrenOf(m))

/** Whether the person is among its own ancestors, by links of any type. */
export function isOwnAncestor(m: CheckModel, id: string): boolean {
  // Only someone with both a parent and a child can lie on a cycle.
  if (parentLinks(m, id).length === 0 || childLinks(m, id).length === 0) return false
  return walk(parentsOf(m)(id), parentsOf(m)).has(id)
}

/** The persons on a cycle that a link from child to parent closes: descendants of the child who are ancestors of the parent. */
export function cycleThrough(m: CheckModel, childId: string, parentId: string): string[] {
  const up = ancestorsAndSelf(m, parentId)
  return [...descendantsAndSelf(m, childId)].filter((id) => up.has(id))
}
