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

export async function readHubMeta(db: Pick<TreeDb, 'query'>): Promise<HubMeta> {
  const rows = await db.query<{ key: string; value: string }>(hubMetaSql)
  const values = new Map(rows.map((row) => [row.key, String(row.value)]))
  const lastPulled = nonEmpty(values.get('last_pulled_hub_seq'))
  return {
    deviceId: values.get('device_id') ?? null,
    hubTreeId: nonEmpty(values.get('hub_tree_id')),
    accountId: nonEmpty(values.get('hub_account_id')),
    lastPulledHubSeq: lastPulled === null ? null : Number(lastPulled),
  }
}

/** A tree is linked exactly when it knows its id on the hub. */
export function isLinked(meta: HubMeta): boolean {
  return meta.hubTreeId !== null
}
