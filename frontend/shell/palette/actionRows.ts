// The palette's command rows: enabled actions in registry order, found by their label.
import { useActions } from '../actions/useActions'
import { shortcutManager } from '../shortcuts/shortcutManager'

export interface ActionRow {
  id: string
  label: string
  shortcut: string | null
}

/** The alternative redo is the same command twice; the palette does not offer itself. */
const notOffered = new Set(['edit.redoAlt', 'palette.open'])

const rowsWithQuery = 8
const rowsWithoutQuery = 6

export function paletteActionRows(query: string, label: (id: string) => string): ActionRow[] {
  const { actions, isEnabled } = useActions()
  const wanted = query.trim().toLowerCase()
  const rows = [...actions.keys()]
    .filter((id) => !notOffered.has(id) && isEnabled(id))
    .map((id) => ({ id, label: label(`actions.${id}`), shortcut: shortcutManager.label(id) }))
    .filter((row) => wanted === '' || row.label.toLowerCase().includes(wanted))
  return rows.slice(0, wanted === '' ? rowsWithoutQuery : rowsWithQuery)
}
