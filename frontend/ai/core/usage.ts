// One `ai_usage` row per request sent: what it cost and a fingerprint of what went
// out. Written directly, outside the command bus: never undone, never synchronised.
import type { SealedPayload } from '../redaction/sealedPayload'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import { sha256Hex } from './sha256Hex'
import { writeDirectly } from '@/tree/directWrites'

export interface AiUsageEntry {
  /** The feature run it belongs to; null for a single request. */
  runId: string | null
  feature: string
  model: string
  inputTokens: number
  outputTokens: number
  costEur: number
  payload: SealedPayload
  /** Keep the sent text itself, not only its hash. */
  keepPayload: boolean
  now?: Date
}

/** Books one sent request; gives the row id. */
export async function recordAiUsage(db: Pick<TreeDb, 'executeBatch'>, entry: AiUsageEntry): Promise<string> {
  const id = uuidV7()
  const text = entry.payload.text
  await writeDirectly(db, 'ai', [
    {
      sql:
        'INSERT INTO ai_usage (id, run_id, feature, model, input_tokens, output_tokens, cost_eur, payload_hash, payload_json, created_at) ' +
        'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
      params: [
        id,
        entry.runId,
        entry.feature,
        entry.model,
        entry.inputTokens,
        entry.outputTokens,
        entry.costEur,
        await sha256Hex(text),
        entry.keepPayload ? text : null,
        (entry.now ?? new Date()).toISOString(),
      ],
    },
  ])
  return id
}

/** What the tree's requests cost in the calendar month (UTC) of `now`. */
export async function aiSpentThisMonth(db: Pick<TreeDb, 'query'>, now: Date = new Date()): Promise<number> {
  const month = now.toISOString().slice(0, 7)
  // GLOB with a fixed prefix can use the index on created_at.
  const rows = await db.query<{ spent: number | null }>('SELECT SUM(cost_eur) AS spent FROM ai_usage WHERE created_at GLOB ?', [`${month}*`])
  return Number(rows[0]?.spent ?? 0)
}
