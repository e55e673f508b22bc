// Readings of the derived key tables for tests that write through the engine: the rows
// the writes left, held against what a rebuild from the whole tree makes, and a command
// bus that follows branch switches as the program's does.
import { expect } from 'vitest'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { readActiveBranch } from '@/versions/activeBranch'
import { CommandBus } from '@/versions/CommandBus'

/** The rows `sql` reads, after checking that making them anew with `rebuild` gives the same. */
export async function rowsAsRebuilt(db: TreeDb, sql: string, rebuild: readonly Statement[]) {
  const stored = await db.query(sql)
  await db.executeBatch([...rebuild])
  expect(stored).toEqual(await db.query(sql))
  return stored
}

/** A command bus on the tree's active branch; `follow` reads the branch again after a switch. */
export async function busOnActiveBranch(db: TreeDb) {
  let active = await readActiveBranch(db)
  const bus = new CommandBus(db, createTreeEvents(), { branchId: () => active })
  return { bus, follow: async () => void (active = await readActiveBranch(db)) }
}
