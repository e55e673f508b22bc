// The standard layouts and the workspaces' default arrangements, built into a dock.
// Panels whose owner has not built them yet are left out; a panel placed against one
// that is left out goes where the dock puts a panel without a place.
import type { DockviewApi } from 'dockview-vue'
import { isPanelBuilt, panelEntry, type PanelId } from './panelRegistry'

export type Translate = (key: string) => string

export const layoutIds = ['invoeren', 'onderzoeken', 'presenteren'] as const
export type LayoutId = (typeof layoutIds)[number]

export const workspaceIds = ['invoeren', 'boom', 'tijdlijn', 'geschiedenis', 'kaart'] as const
export type WorkspaceId = (typeof workspaceIds)[number]

/** The panel focused when a workspace is chosen again; its tab cannot be closed. */
export const workspaceMainPanel: Readonly<Record<WorkspaceId, PanelId>> = {
  invoeren: 'card',
  boom: 'tree',
  tijdlijn: 'timeline',
  geschiedenis: 'history',
  kaart: 'map',
}

export function mainPanelOf(workspace: string): PanelId | undefined {
  return Object.hasOwn(workspaceMainPanel, workspace) ? workspaceMainPanel[workspace as WorkspaceId] : undefined
}

interface Placement {
  beside?: PanelId
  direction?: 'right' | 'below' | 'within'
  initialWidth?: number
  minimumWidth?: number
  titleKey?: string
}

/** Adds a built panel with its entry's component and translated title. */
function add(dock: DockviewApi, id: PanelId, translate: Translate, placement: Placement = {}): void {
  const entry = panelEntry(id)
  if (!entry || !isPanelBuilt(id) || dock.getPanel(id)) return
  const reference = placement.beside && dock.getPanel(placement.beside) ? placement.beside : undefined
  dock.addPanel({
    id,
    component: entry.component,
    title: translate(placement.titleKey ?? entry.title),
    position: reference ? { referencePanel: reference, direction: placement.direction ?? 'within' } : undefined,
    initialWidth: placement.initialWidth,
    minimumWidth: placement.minimumWidth,
  })
}

function activate(dock: DockviewApi, id: PanelId): void {
  dock.getPanel(id)?.api.setActive()
}

function setGroupWidth(dock: DockviewApi, id: PanelId, width: number): void {
  dock.getPanel(id)?.group.api.setSize({ width })
}

/**
 * The person list's width where it stands beside the card and the family: room for
 * "Surname, Given names" beside the default columns, two full dates with their words
 * ("before 28-12-1699") and the Kekule number.
 */
const personListWidth = 500

/** Replaces whatever the dock holds by a standard layout. */
export function buildBaseLayout(dock: DockviewApi, layout: string, translate: Translate): void {
  dock.clear()
  const listWidth = layout === 'presenteren' ? 240 : personListWidth
  add(dock, 'persons', translate, { minimumWidth: 200, initialWidth: listWidth })
  add(dock, 'card', translate, { beside: 'persons', direction: 'right' })
  if (layout === 'presenteren') {
    add(dock, 'tree', translate, { beside: 'card' })
    add(dock, 'timeline', translate, { beside: 'card' })
    activate(dock, 'tree')
  } else {
    add(dock, 'family', translate, { beside: 'card', direction: 'right', initialWidth: 316, minimumWidth: 240 })
    if (layout === 'onderzoeken') {
      add(dock, 'sources', translate, { beside: 'card' })
      add(dock, 'issues', translate, { beside: 'family', direction: 'below' })
      activate(dock, 'card')
    }
  }
  // The list's group was there before the card's split it, so its initial width went unused.
  setGroupWidth(dock, 'persons', listWidth)
}

/** Replaces whatever the dock holds by a workspace's default arrangement. */
export function buildWorkspace(dock: DockviewApi, workspace: string, translate: Translate): void {
  if (workspace === 'invoeren') {
    buildBaseLayout(dock, 'invoeren', translate)
    add(dock, 'timeline', translate, { beside: 'family' })
    add(dock, 'issues', translate, { beside: 'family', titleKey: 'validation.tabTitle' })
    activate(dock, 'family')
    setGroupWidth(dock, 'family', 316)
    // Sizing the family's group takes its pixels from both sides; the list gets back its own.
    setGroupWidth(dock, 'persons', personListWidth)
    activate(dock, 'card')
    return
  }
  dock.clear()
  switch (workspace) {
    case 'boom':
      add(dock, 'tree', translate)
      add(dock, 'cardTemplates', translate, { beside: 'tree', direction: 'right', initialWidth: 300, minimumWidth: 240 })
      setGroupWidth(dock, 'cardTemplates', 300)
      activate(dock, 'tree')
      break
    case 'tijdlijn':
      add(dock, 'timeline', translate)
      break
    case 'kaart':
      add(dock, 'map', translate)
      break
    default:
      add(dock, 'history', translate, { initialWidth: 340 })
      add(dock, 'diff', translate, { beside: 'history', direction: 'right' })
      add(dock, 'branches', translate, { beside: 'diff', direction: 'right', initialWidth: 296, minimumWidth: 220 })
      setGroupWidth(dock, 'history', 340)
      setGroupWidth(dock, 'branches', 296)
  }
}
