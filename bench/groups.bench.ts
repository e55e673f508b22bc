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
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]

const { home } = useBackend()
setActivePinia(createPinia())

/** Persons with one name each, every one of them in the manual group `all`, and their search index. */
async function treeOfPersons(persons: number): Promise<TreeDb> {
  const db = await emptyBenchTree(home, 'Groepen.verdalin')
  const now = new Date().toISOString()
  await insertInBatches(db, function* () {
    yield insertStatement('groups', { id: 'all', name: 'Allen', kind: 'manual', created_at: now })
    for (let i = 0; i < persons; i++) {
      yield insertStatement('persons', { id: `p${i}`, sex: i % 2 ? 'M' : 'F', created_at: now, updated_at: now })
      yield insertStatement('names', { id: `n${i}`, person_id: `p${i}`, is_primary: 1, given: `Jan${i}`, surname: `Vries${i % 977}` })
      yield insertStatement('group_members', { group_id: 'all', person_id: `p${i}` })
    }
  })
  await db.executeBatch(searchIndexRebuildStatements())
  return db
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
      lines.push(`group-members-${persons}: ${Math.round(await timed(1, () => groupMemberIds(db, 'all')))} ms`)
      lines.push(`group-list-${persons}: ${Math.round(await timed(1, () => listGroups(db)))} ms`)
      lines.push(`group-privacy-${persons}: ${Math.round(await timed(1, () => bus.execute(setGroupPrivacy, { groupId: women, privacy: 'private' })))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
