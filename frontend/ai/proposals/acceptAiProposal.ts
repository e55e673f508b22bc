// The one entry every panel uses to accept a proposal.
import type { TreeDb } from '@/tree/TreeDb'
import type { CommandBus, Provenance } from '@/versions/CommandBus'
import { CommandTx } from '@/versions/CommandTx'
import { proposalApplier } from './appliers'
import { acceptProposal, type AcceptResult } from './commands/acceptProposal'
import { getAiProposal, proposalPayload } from './proposalRows'

async function runModel(db: Pick<TreeDb, 'query'>, runId: string | null): Promise<string> {
  if (!runId) return 'unknown'
  const rows = await db.query<{ model: string }>('SELECT model FROM ai_runs WHERE id = ?', [runId])
  return rows[0]?.model ?? 'unknown'
}

/**
 * Checks the target against committed data first: only a proposal that fits then is
 * accepted with provenance on every change row. The command checks again itself, as
 * the data may change in between.
 */
export async function acceptAiProposal(bus: CommandBus, db: Pick<TreeDb, 'query'>, id: string, edited?: unknown): Promise<AcceptResult> {
  const row = await getAiProposal(db, id)
  if (!row) throw new Error(`unknown AI proposal ${id}`)
  const fits = await proposalApplier(row.kind).validate(row, proposalPayload(row, edited), new CommandTx(db, ''))
  const provenance: Provenance | undefined = fits ? { proposalId: id, runId: row.run_id, model: await runModel(db, row.run_id) } : undefined
  const answer = await bus.execute(acceptProposal, { id, edited }, provenance ? { provenance } : {})
  return answer.result
}
