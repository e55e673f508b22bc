// How long a query group takes to work out on large trees: its members (at most 10,000,
// in name order) for a range of birth years, for a query of several conditions, and for
// the descendants of the first person; and the group list that counts all three.
// Run: npx vitest bench --run --project backend bench/query-group.bench.ts
// Prints "<measure>-<persons>: N ms" (median of 3) and "<measure>-<persons>-members: N persons"
// for 10,000 and 100,000 persons.

import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { groupMemberIds } from '@/records/groups/queries/groupMemberIds'
import { listGroups } from '@/records/groups/queries/listGroups'
import type { PersonQuery } from '@/records/personQueries/personQuery'
import { insertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree, personIdOf } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]

const { home } = useBackend()

const queries: Record<string, PersonQuery> = {
  // A tenth of the persons of the large tree, a little over 10,000.
  'birth-years': { match: 'all', conditions: [{ field: 'birthYear', op: 'between', value: [1700, 1735] }] },
  combined: {
    match: 'all',
    conditions: [
      { field: 'sex', op: 'eq', value: 'M' },
      { field: 'place', op: 'startsWith', value: 'Plaats 1' },
      { field: 'hasParents', op: 'is', value: true },
      { field: 'surname', op: 'ne', value: 'Anders' },
    ],
  },
  descendants: { match: 'all', conditions: [{ field: 'descendantOf', op: 'is', value: personIdOf(0) }] },
}

const lines: string[] = []

bench(
  'query-group',
  async () => {
    for (const persons of SIZES) {
      const db = await benchPersonTree(home, persons)
      await db.executeBatch(
        Object.entries(queries).map(([id, query]) =>
          insertStatement('groups', { id, name: id, kind: 'query', query_json: JSON.stringify(query), created_at: '2026-01-01T00:00:00.000Z' }),
        ),
      )
      for (const id of Object.keys(queries)) {
        lines.push(`query-group-${id}-${persons}: ${Math.round(await timed(3, () => groupMemberIds(db, id)))} ms`)
        lines.push(`query-group-${id}-${persons}-members: ${(await groupMemberIds(db, id)).length} persons`)
      }
      lines.push(`query-group-list-${persons}: ${Math.round(await timed(3, () => listGroups(db)))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
