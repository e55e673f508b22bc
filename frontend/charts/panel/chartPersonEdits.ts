// Adding relatives from the chart and its person menu. A relative made here is selected
// without becoming the root, so the chart keeps its place and shows the newcomer.
import { framePersons } from '@/shell/contributions/framePersons'
import { useUiStore, type ContextMenuItem, type LinkRole } from '@/shell/stores/ui'
import { createPersonAndLink, type LinkRole as NewRelativeRole } from '@/records/family/commands'
import { createPerson } from '@/records/persons/commands'
import { useTreeStore } from '@/tree/stores/tree'

export type Translate = (key: string, values?: Record<string, unknown>) => string

export interface ChartPersonHooks {
  /** Called before the new relative is selected: the root stays. */
  keepRoot(): void
  makeRoot(personId: string): void
  /** Present for box cards that have a drawn branch or are folded. */
  toggleFold?: () => void
  folded?: boolean
}

function showNew(personId: string): void {
  framePersons.select(personId)
  useUiStore().focusNameFor = personId
}

export async function addRelative(fromPersonId: string, role: NewRelativeRole, hooks: Pick<ChartPersonHooks, 'keepRoot'>, sex?: string): Promise<void> {
  const answer = await useTreeStore().execute(createPersonAndLink, { fromPersonId, role, ...(sex ? { sex } : {}) })
  if (!answer) return
  hooks.keepRoot()
  showNew(answer.result.personId)
}

/** A person on their own becomes the root. */
export async function addLoosePerson(): Promise<void> {
  const answer = await useTreeStore().execute(createPerson, {})
  if (answer) showNew(answer.result)
}

export function linkExisting(role: LinkRole): void {
  useUiStore().linkRequest = { role }
}

export function openPersonCard(personId: string): void {
  framePersons.select(personId)
  useUiStore().showWorkspace('invoeren', { main: true })
}

export function personMenu(personId: string, t: Translate, hooks: ChartPersonHooks): ContextMenuItem[] {
  const add = (role: NewRelativeRole, sex?: string) => () => void addRelative(personId, role, hooks, sex)
  const items: ContextMenuItem[] = [
    { label: t('tree.makeRoot'), run: () => hooks.makeRoot(personId) },
    { label: t('tree.openCard'), run: () => openPersonCard(personId) },
    { separator: true },
    { label: t('tree.add.ctx.father'), run: add('father') },
    { label: t('tree.add.ctx.mother'), run: add('mother') },
    { label: t('tree.add.ctx.partner'), run: add('partner') },
    // A child from the menu is of unknown sex.
    { label: t('tree.add.ctx.child'), run: add('son', 'U') },
  ]
  if (hooks.toggleFold) items.push({ separator: true }, { label: t(hooks.folded ? 'tree.unfold' : 'tree.fold'), run: hooks.toggleFold })
  items.push({ separator: true }, { label: t('actions.person.delete'), danger: true, run: () => (useUiStore().deletePersonId = personId) })
  return items
}
