// Every open note-field proposal at or above a confidence, accepted into a branch of
// its own, one command per proposal, so the lot can be merged or thrown away.
import type { TreeDb } from '@/tree/TreeDb'
import { createBranch } from '@/versions/branches'
import type { CommandBus } from '@/versions/CommandBus'
import { acceptAiProposal } from '../proposals/acceptAiProposal'
import { listAiProposals, type AiProposalRow } from '../proposals/proposalRows'
import { noteTargetFields, type NoteTargetField } from './noteFieldRequest'
import { readNoteFieldPayload } from './noteFieldPayload'

export const defaultNoteFieldThreshold = 0.8
export const noteFieldBranchName = 'AI: notities → velden'

export interface FieldCounts {
  total: number
  byField: Record<NoteTargetField, number>
}

export interface NoteFieldOverview {
  open: FieldCounts
  aboveThreshold: FieldCounts
}

export interface BulkAcceptOptions {
  threshold?: number
  branchName?: string
  activate: (branchId: string) => void | Promise<void>
  onProgress?: (done: number, total: number) => void
}

export interface BulkAcceptResult {
  branchId: string | null
  accepted: FieldCounts
  stale: number
}

const noCounts = (): FieldCounts => ({ total: 0, byField: Object.fromEntries(noteTargetFields.map((field) => [field, 0])) as Record<NoteTargetField, number> })

function count(counts: FieldCounts, field: NoteTargetField): void {
  counts.total++
  counts.byField[field]++
}

const fieldOf = (row: AiProposalRow): NoteTargetField | null => {
  try {
    return readNoteFieldPayload(JSON.parse(row.payload_json))?.targetField ?? null
  } catch {
    return null
  }
}

const atLeast = (row: AiProposalRow, threshold: number): boolean => (row.confidence ?? 0) >= threshold

export async function noteFieldOverview(db: Pick<TreeDb, 'query'>, threshold = defaultNoteFieldThreshold): Promise<NoteFieldOverview> {
  const overview = { open: noCounts(), aboveThreshold: noCounts() }
  for (const row of await listAiProposals(db, { kind: 'noteField', status: 'open' })) {
    const field = fieldOf(row)
    if (!field) continue
    count(overview.open, field)
    if (atLeast(row, threshold)) count(overview.aboveThreshold, field)
  }
  return overview
}

/** Refused by branch creation off the main line (`not_main`) and while the hub has changes waiting (`unsynced`). */
export async function bulkAcceptNoteFields(db: TreeDb, bus: CommandBus, options: BulkAcceptOptions): Promise<BulkAcceptResult> {
  const threshold = options.threshold ?? defaultNoteFieldThreshold
  const chosen = (await listAiProposals(db, { kind: 'noteField', status: 'open' })).filter((row) => atLeast(row, threshold))
  const result: BulkAcceptResult = { branchId: null, accepted: noCounts(), stale: 0 }
  if (chosen.length === 0) return result

  const note = `${chosen.length} voorstellen vanaf ${Math.round(threshold * 100)}% zekerheid`
  const branch = await createBranch(db, options.branchName ?? noteFieldBranchName, { note })
  result.branchId = branch.id
  await options.activate(branch.id)
  for (const [index, row] of chosen.entries()) {
    const outcome = await acceptAiProposal(bus, db, row.id)
    const field = fieldOf(row)
    if (outcome.applied && field) count(result.accepted, field)
    else if (outcome.status === 'stale') result.stale++
    options.onProgress?.(index + 1, chosen.length)
  }
  return result
}
