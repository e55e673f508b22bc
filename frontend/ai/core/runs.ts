// One `ai_runs` row per feature run: its status and the tokens and cost of all its
// requests. Written directly, outside the command bus, like `ai_usage`.
import type { TreeDb } from '@/tree/TreeDb'
import { AiError } from './AiError'
import { uuidV7 } from '@/tree/uuid'
import type { AiUsage } from './request'
import { writeDirectly } from '@/tree/directWrites'

export type AiRunStatus = 'running' | 'done' | 'failed' | 'cancelled'

/** Opens a run as `running`; gives its id. */
export async function startAiRun(db: Pick<TreeDb, 'executeBatch'>, run: { feature: string; model: string; now?: Date }): Promise<string> {
  const id = uuidV7()
  await writeDirectly(db, 'ai', [
    {
      sql: "INSERT INTO ai_runs (id, feature, model, status, created_at) VALUES (?, ?, ?, 'running', ?)",
      params: [id, run.feature, run.model, (run.now ?? new Date()).toISOString()],
    },
  ])
  return id
}

export interface AiRunEnd {
  status: Exclude<AiRunStatus, 'running'>
  usage?: AiUsage
  costEur?: number
  /** The error code, or the message. */
  error?: string
  now?: Date
}

/** Ends a run; the tokens and cost are added to what the run already holds. */
export async function finishAiRun(db: Pick<TreeDb, 'executeBatch'>, runId: string, end: AiRunEnd): Promise<void> {
  await writeDirectly(db, 'ai', [
    {
      sql:
        'UPDATE ai_runs SET status = ?, input_tokens = input_tokens + ?, output_tokens = output_tokens + ?, ' +
        'cost_eur = cost_eur + ?, error = ?, finished_at = ? WHERE id = ?',
      params: [
        end.status,
        end.usage?.inputTokens ?? 0,
        end.usage?.outputTokens ?? 0,
        end.costEur ?? 0,
        end.error ?? null,
        (end.now ?? new Date()).toISOString(),
        runId,
      ],
    },
  ])
}

/** Runs the work of an open run; a failure ends the run as `failed` with its AI code and is thrown on. */
export async function failAiRunOnError<T>(db: Pick<TreeDb, 'executeBatch'>, runId: string, work: () => Promise<T>): Promise<T> {
  try {
    return await work()
  } catch (failure) {
    await finishAiRun(db, runId, { status: 'failed', error: failure instanceof AiError ? failure.code : 'error' })
    throw failure
  }
}
