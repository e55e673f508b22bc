// The hub keys of a tree's `meta` table that every change row depends on.
import type { TreeDb } from '@/tree/TreeDb'

export interface HubMeta {
  deviceId: string | null
  hubTreeId: string | null
  accountId: string | null
  lastPulledHubSeq: number | null
}

const hubMetaSql =
  "SELECT key, value FROM meta WHERE key IN ('device_id', 'hub_tree_id', 'hub_account_id', 'last_pulled_hub_seq')"

function nonEmpty(value: string | undefined): string | null {
  return value === undefined || value === '' ? null : value
}

// Only the merge writes this mark, as decimal text. Any other text reads as never
// pulled: the next pull then starts from the hub's beginning, and the merge passes
// over the commands the log already holds.
function pullMark(value: string | undefined): number | null {
  if (value === undefined || !/^\d+$/.test(value)) return null
  const mark = Number(value)
  return Number.isSafeInteger(mark) ? mark : null
}

export async function readHubMeta(db: Pick<TreeDb, 'query'>): Promise<HubMeta> {
  const rows = await db.query<{ key: string; value: string }>(hubMetaSql)
  const values = new Map(rows.map((row) => [row.key, String(row.value)]))
  return {
    deviceId: values.get('device_id') ?? null,
    hubTreeId: nonEmpty(values.get('hub_tree_id')),
    accountId: nonEmpty(values.get('hub_account_id')),
    lastPulledHubSeq: pullMark(values.get('last_pulled_hub_seq')),
  }
}

/** A tree is linked exactly when it knows its id on the hub. */
export function isLinked(meta: HubMeta): boolean {
  return meta.hubTreeId !== null
}
