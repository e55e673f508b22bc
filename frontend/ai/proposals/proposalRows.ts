// The stored proposals of AI features and online archives. Creating them is no
// command: a feature run writes them directly, like its run and usage rows.
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import { writeDirectly } from '@/tree/directWrites'

export const aiProposalStatuses = ['open', 'accepted', 'edited', 'rejected', 'later', 'stale'] as const

export type AiProposalStatus = (typeof aiProposalStatuses)[number]

export interface AiProposalRow extends Row {
  id: string
  run_id: string | null
  kind: string
  target_type: string | null
  target_id: string | null
  payload_json: string
  evidence_json: string | null
  confidence: number | null
  explanation: string | null
  status: AiProposalStatus
  reject_reason: string | null
  decided_at: string | null
  created_at: string
}

export interface AiProposalDraft {
  kind: string
  targetType?: string
  targetId?: string
  payload: unknown
  evidence?: unknown
  confidence?: number
  explanation?: string
}

/** Gives the new ids, one per draft in order; all rows are written in one batch. */
export async function createAiProposals(
  db: Pick<TreeDb, 'executeBatch'>,
  runId: string | null,
  drafts: readonly AiProposalDraft[],
  now: Date = new Date(),
): Promise<string[]> {
  const createdAt = now.toISOString()
  const ids = drafts.map(() => uuidV7())
  if (drafts.length === 0) return ids
  await writeDirectly(
    db,
    'ai',
    drafts.map((draft, index) => ({
      sql:
        'INSERT INTO ai_proposals (id, run_id, kind, target_type, target_id, payload_json, evidence_json, confidence, explanation, status, created_at) ' +
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)",
      params: [
        ids[index],
        runId,
        draft.kind,
        draft.targetType ?? null,
        draft.targetId ?? null,
        JSON.stringify(draft.payload),
        draft.evidence === undefined ? null : JSON.stringify(draft.evidence),
        draft.confidence ?? null,
        draft.explanation ?? null,
        createdAt,
      ],
    })),
  )
  return ids
}

export async function getAiProposal(db: Pick<TreeDb, 'query'>, id: string): Promise<AiProposalRow | null> {
  const rows = await db.query<AiProposalRow>('SELECT * FROM ai_proposals WHERE id = ?', [id])
  return rows[0] ?? null
}

export interface ProposalFilter {
  status?: AiProposalStatus
  kind?: string
}

/** Newest first. */
export async function listAiProposals(db: Pick<TreeDb, 'query'>, filter: ProposalFilter = {}): Promise<AiProposalRow[]> {
  const where: string[] = []
  const params: SqlValue[] = []
  if (filter.status) {
    where.push('status = ?')
    params.push(filter.status)
  }
  if (filter.kind) {
    where.push('kind = ?')
    params.push(filter.kind)
  }
  const clause = where.length ? ` WHERE ${where.join(' AND ')}` : ''
  return db.query<AiProposalRow>(`SELECT * FROM ai_proposals${clause} ORDER BY created_at DESC, id DESC`, params)
}

export async function countAiProposalsByStatus(db: Pick<TreeDb, 'query'>): Promise<Record<AiProposalStatus, number>> {
  const counts = Object.fromEntries(aiProposalStatuses.map((status) => [status, 0])) as Record<AiProposalStatus, number>
  const rows = await db.query<{ status: string; n: number }>('SELECT status, COUNT(*) AS n FROM ai_proposals GROUP BY status')
  for (const { status, n } of rows) if (Object.hasOwn(counts, status)) counts[status as AiProposalStatus] = Number(n)
  return counts
}

/** The stored payload, or the edited one when given. */
export function proposalPayload(row: AiProposalRow, edited?: unknown): unknown {
  return edited === undefined ? JSON.parse(row.payload_json) : edited
}

/**
 * Stored JSON for showing: a tree file may hold text that is no JSON, which then shows
 * as nothing rather than breaking the list. Accepting reads the payload strictly.
 */
export function shownJson(text: string | null): unknown {
  if (text === null) return null
  try {
    return JSON.parse(text)
  } catch {
    return null
  }
}
