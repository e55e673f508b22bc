// The vital cards edit a person's birth, baptism, death and burial as one fact per
// group: the first fact of the group's types. A field given creates the fact when
// there is none; emptying every field removes it, unless something hangs on it that
// the user would lose.
import type { GenDate } from '@/records/dates'
import { vitalTypeOf, VITAL_TYPES, type VitalKind } from '@/records/facts/vitalTypes'
import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'
import { dateSuffix, emptyDateColumns, factColumns } from './factInput'
import { removeFacts } from './removeFacts'

export interface UpsertVitalArgs {
  personId: string
  kind: VitalKind
  date?: GenDate
  time?: string | null
  placeId?: string | null
  address?: string | null
  institutionId?: string | null
  cause?: string | null
  description?: string | null
  certainty?: number
  type?: string
}

export type VitalAction = 'created' | 'updated' | 'deleted' | 'none'

export interface UpsertVitalResult {
  factId: string | null
  action: VitalAction
}

const contentColumns = ['time', 'place_id', 'address', 'institution_id', 'cause', 'description'] as const

const verbs: Record<VitalAction, string> = { created: 'toegevoegd', updated: 'gewijzigd', deleted: 'verwijderd', none: '' }

function isEmpty(row: Row): boolean {
  return row.date_kind === 'none' && contentColumns.every((column) => row[column] == null || row[column] === '')
}

// Notes, citations, media links and participants keep an emptied fact; web links and
// extensions do not, and go with it.
const keepingDependants =
  "SELECT (SELECT COUNT(*) FROM fact_participants WHERE fact_id = ?) + (SELECT COUNT(*) FROM citations WHERE target_type = 'fact' AND target_id = ?) + " +
  "(SELECT COUNT(*) FROM notes WHERE target_type = 'fact' AND target_id = ?) + (SELECT COUNT(*) FROM media_links WHERE target_type = 'fact' AND target_id = ?) AS n"

export const upsertVital: Command<UpsertVitalArgs, UpsertVitalResult> = {
  type: 'fact.upsertVital',
  label: ({ kind, date }, _context, { action }) => `${vitalTypeOf(kind)?.label ?? kind} ${verbs[action]}${dateSuffix(date)}`,
  async run({ personId, kind, type, ...fields }, tx) {
    const group = vitalTypeOf(kind)
    if (!group) throw new Error(`unknown vital kind ${String(kind)}, expected one of ${VITAL_TYPES.map((g) => g.kind).join(', ')}`)
    if (!(await tx.get('persons', personId))) throw new Error(`person ${personId} does not exist`)
    const patch = factColumns(fields)
    // The type may change only within the group.
    if (type !== undefined && group.tags.includes(type)) patch.type = type
    const [vital] = await tx.query(
      `SELECT * FROM facts WHERE owner_type = 'person' AND owner_id = ? AND type IN (${group.tags.map(() => '?').join(', ')}) ORDER BY sort_order, created_at LIMIT 1`,
      [personId, ...group.tags],
    )
    if (!vital) {
      const candidate = { ...emptyDateColumns, ...patch }
      if (isEmpty(candidate)) return { factId: null, action: 'none' }
      const id = tx.newId()
      tx.insert('facts', { id, owner_type: 'person', owner_id: personId, type: group.tags[0], ...candidate })
      return { factId: id, action: 'created' }
    }
    const id = String(vital.id)
    if (isEmpty({ ...vital, ...patch })) {
      const [kept] = await tx.query<{ n: number }>(keepingDependants, [id, id, id, id])
      if (!kept || kept.n === 0) {
        await removeFacts(tx, [id])
        return { factId: id, action: 'deleted' }
      }
    }
    tx.updateRead('facts', [vital], patch)
    return { factId: id, action: 'updated' }
  },
}
