// The kinds of record that notes, links, citations and media links hang on, and the
// table each kind lives in.
import type { CommandTx } from '@/versions/CommandTx'

export const targetTables = {
  person: 'persons',
  name: 'names',
  fact: 'facts',
  relationship: 'relationships',
  parent_child: 'parent_child',
  source: 'sources',
  place: 'places',
  media: 'media',
} as const

export type TargetType = keyof typeof targetTables

export function isTargetType(value: string): value is TargetType {
  return Object.hasOwn(targetTables, value)
}

/** Refuses a target of an unknown kind or one that does not exist (the command's own writes count). */
export async function assertTargetExists(tx: CommandTx, targetType: string, targetId: string): Promise<void> {
  if (!isTargetType(targetType)) throw new Error(`unknown target type: ${targetType}`)
  if (!(await tx.get(targetTables[targetType], targetId))) throw new Error(`${targetType} ${targetId} does not exist`)
}
