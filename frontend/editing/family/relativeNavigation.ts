// Moving to a relative of the current person: straight there when there is one, through a
// chooser menu when there are several or the caller asks for the menu.
import { i18n } from '@/i18n'
import type { PersonSummary } from '@/records/persons/queries'
import { useUiStore, type PointerPosition } from '@/shell/stores/ui'
import { lifespanText } from '../personYears'
import { useFamilyStore } from '../stores/family'
import { useSelectionStore } from '../stores/selection'
import { relativeLists, relativesOfKind, type RelativeKind } from './relatives'

/** Where the navigation actions open their chooser, as they have no pointer of their own. */
export const actionMenuPoint: PointerPosition = { clientX: 260, clientY: 90 }

export function relativesOf(kind: RelativeKind): PersonSummary[] {
  return relativesOfKind(relativeLists(useFamilyStore().family), kind)
}

/** The chooser's line for a relative: name (or the unnamed text) and life span. */
export function relativeMenuLabel(person: PersonSummary): string {
  const name = person.displayName || i18n.global.t('person.untitled')
  return `${name} ${lifespanText(person.birth, person.death)}`.trim()
}

export function goToRelative(kind: RelativeKind, event: PointerPosition, forceMenu = false): void {
  const relatives = relativesOf(kind)
  if (relatives.length === 0) return
  const selection = useSelectionStore()
  if (relatives.length === 1 && !forceMenu) {
    selection.select(relatives[0].id)
    return
  }
  useUiStore().openMenu(
    event,
    relatives.map((person) => ({ label: relativeMenuLabel(person), run: () => selection.select(person.id) })),
  )
}
