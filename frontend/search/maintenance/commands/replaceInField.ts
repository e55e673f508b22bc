import { queryByIds } from '@/tree/idChunks'
import type { Command } from '@/versions/command'
import { findReplacePreview, type ReplaceOptions } from '../queries/findReplacePreview'
import { replaceTarget } from '../replaceFields'

/** Replaces the text in every value of the field at once; gives the number of values changed. */
export const replaceInField: Command<ReplaceOptions, number> = {
  type: 'maintenance.replace',
  label: ({ find, replace }, _context, changed) => `Zoeken en vervangen: "${find}" → "${replace}" (${changed}×)`,
  async run(options, tx) {
    const { table, column } = replaceTarget(options.field)
    const preview = await findReplacePreview(tx, options)
    const newText = new Map(preview.map((row) => [row.id, row.after]))
    const rows = await queryByIds(tx, [...newText.keys()], (list) => `SELECT * FROM ${table} WHERE id IN (${list})`)
    for (const row of rows) tx.updateRead(table, [row], { [column]: newText.get(String(row.id)) })
    return preview.length
  },
}
