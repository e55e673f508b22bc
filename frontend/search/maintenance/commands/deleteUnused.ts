import { removeDependants } from '@/records/dependants'
import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'
import { unusedRows } from '../queries/findUnused'

export interface DeleteUnusedArgs {
  placeIds: string[]
  sourceIds: string[]
  institutionIds: string[]
}

/** The given records that are unused now, in the given order, each once. */
function stillUnused(rows: readonly Row[], ids: readonly string[]): Row[] {
  const byId = new Map(rows.map((row) => [String(row.id), row]))
  return [...new Set(ids)].flatMap((id): Row[] => {
    const row = byId.get(id)
    return row ? [row] : []
  })
}

// Notes, media links, web links and extensions on the records go with them, each
// logged, so that one undo brings all of it back.
async function removeWithDependants(tx: CommandTx, table: string, targetType: string, rows: readonly Row[]): Promise<void> {
  await removeDependants(
    tx,
    targetType,
    rows.map((row) => String(row.id)),
  )
  tx.deleteRead(table, rows)
}

/**
 * Removes the given places, sources and institutions that nothing refers to, checked
 * again here so that a record used in the meantime stays; gives the number removed.
 */
export const deleteUnused: Command<DeleteUnusedArgs, number> = {
  type: 'maintenance.deleteUnused',
  label: (_args, _context, removed) => `Overbodige gegevens verwijderd (${removed})`,
  async run({ placeIds, sourceIds, institutionIds }, tx) {
    const unused = await unusedRows(tx)
    const sources = stillUnused(unused.sources, sourceIds)
    const institutions = stillUnused(unused.institutions, institutionIds)
    const places = stillUnused(unused.places, placeIds)
    await removeWithDependants(tx, 'sources', 'source', sources)
    await removeWithDependants(tx, 'institutions', 'institution', institutions)
    await removeWithDependants(tx, 'places', 'place', places)
    return sources.length + institutions.length + places.length
  },
}
