// How long the group reads take on large trees: the members of a manual group holding
// every person, the group list with that group and a query group, and setting the
// privacy of the query group (its first 10,000 persons) as one command.
// Run: npx vitest bench --run --project backend bench/groups.bench.ts
// Prints "<measure>-<persons>: N ms" for 10,000 and 100,000 persons.

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { createGroup, setGroupPrivacy } from '@/records/groups/commands'
import { groupMemberIds } from '@/records/groups/queries/groupMemberIds'
import { listGroups } from '@/records/groups/queries/listGroups'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { migrateSchema } from '@/tree/schema/migrate'
import type { Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'

const SIZES = [10_000, 100_000]
const CHUNK = 5_000

const { home } = useBackend()
setActivePinia(createPinia())

/** Persons with one name each, every one of them in the manual group `all`, and their search index. */
async function treeOfPersons(persons: number): Promise<TreeDb> {
  const db = await treeHost.create(`${scratchFolder(home)}/Groepen.verdalin`)
  await migrateSchema(db)
  const now = new Date().toISOString()
  await db.executeBatch([insertStatement('groups', { id: 'all', name: 'Allen', kind: 'manual', created_at: now })])
  for (let start = 0; start < persons; start += CHUNK) {
    const statements: Statement[] = []
    for (let i = start; i < start + CHUNK; i++) {
      statements.push(insertStatement('persons', { id: `p${i}`, sex: i % 2 ? 'M' : 'F', created_at: now, updated_at: now }))
      statements.push(insertStatement('names', { id: `n${i}`, person_id: `p${i}`, is_primary: 1, given: `Jan${i}`, surname: `Vries${i % 977}` }))
      statements.push(insertStatement('group_members', { group_id: 'all', person_id: `p${i}` }))
    }
    await db.executeBatch(statements)
  }
  await db.executeBatch(searchIndexRebuildStatements())
  return db
}

async function timed(work: () => Promise<unknown>): Promise<number> {
  const started = performance.now()
  await work()
  return Math.round(performance.now() - started)
}

const lines: string[] = []

bench(
  'groups',
  async () => {
    for (const persons of SIZES) {
      const db = await treeOfPersons(persons)
      const bus = new CommandBus(db, createTreeEvents())
      const query = { match: 'all' as const, conditions: [{ field: 'sex', op: 'eq', value: 'F' }] }
      const { result: women } = await bus.execute(createGroup, { name: 'Vrouwen', kind: 'query', query })
      lines.push(`group-members-${persons}: ${await timed(() => groupMemberIds(db, 'all'))} ms`)
      lines.push(`group-list-${persons}: ${await timed(() => listGroups(db))} ms`)
      lines.push(`group-privacy-${persons}: ${await timed(() => bus.execute(setGroupPrivacy, { groupId: women, privacy: 'private' }))} ms`)
      await treeHost.close(db)
    }
  },
  {
    iterations: 1,
    warmupIterations: 0,
    time: 0,
    warmupTime: 0,
    teardown: (_task, mode) => {
      if (mode === 'run') for (const line of lines) console.log(line)
    },
  },
)
