// The parts of the guided tour and their steps, in the order the complete tour takes them.
// A step lights up the element whose `data-tour` is its target and opens its panel first.
import type { TourConditionName } from './tourConditions'

export interface TourStep {
  id: string
  /** The `data-tour` value of the element to light up; without one the card stands centred. */
  target?: string
  /** A dock panel to open before the step is shown. */
  panel?: string
  titleKey: string
  bodyKey: string
}

export interface TourPart {
  id: string
  titleKey: string
  steps: readonly TourStep[]
  /** A condition the part needs; such a part is offered only while it holds. */
  when?: TourConditionName
}

type StepSpec = readonly [id: string, target?: string, panel?: string]

function part(id: string, specs: readonly StepSpec[], when?: TourConditionName): TourPart {
  const steps = specs.map(([step, target, panel]) => ({
    id: step,
    ...(target ? { target } : {}),
    ...(panel ? { panel } : {}),
    titleKey: `tour.parts.${id}.${step}.title`,
    bodyKey: `tour.parts.${id}.${step}.body`,
  }))
  return { id, titleKey: `tour.parts.${id}.title`, steps, ...(when ? { when } : {}) }
}

export const tourParts: readonly TourPart[] = [
  part('welcome', [['intro'], ['menu', 'menubar'], ['toolbar', 'toolbar'], ['workspaces', 'workspaces'], ['search', 'search']]),
  part('persons', [['new', 'new-person'], ['list', 'person-list'], ['card', 'person-card']]),
  part('family', [['panel', 'family-panel'], ['add', 'family-add'], ['navigate', 'relatives']]),
  part('facts', [
    ['facts', 'card-tab-person'],
    ['marriage', 'card-tab-marriage'],
    ['sources', 'source-list', 'sources'],
    ['media', 'media-list', 'media'],
  ]),
  part('tree', [
    ['tree', 'tree-view', 'tree'],
    ['modes', 'tree-modes', 'tree'],
    ['fields', 'card-templates', 'cardTemplates'],
    ['arrange', 'tree-view', 'tree'],
    ['timeline', 'timeline-view', 'timeline'],
  ]),
  part('search', [['search', 'search-panel', 'search'], ['groups', 'groups-panel', 'groups']]),
  part('places', [
    ['places', 'place-manager', 'places'],
    ['map', 'map-view', 'map'],
    ['geocode', 'map-view', 'map'],
    ['detail', 'map-view', 'map'],
  ]),
  part('reports', [['reports', 'report-window', 'reports'], ['scene'], ['publish', 'publish-panel', 'publish']]),
  part('gedcom', [['import', 'menu-file'], ['preview'], ['formats'], ['export', 'menu-file']]),
  part('versions', [
    ['history', 'history-panel', 'history'],
    ['snapshots', 'snapshots-panel', 'snapshots'],
    ['branches', 'branches-panel', 'branches'],
    ['shared', 'branches-panel', 'branches'],
  ]),
  part('hub', [
    ['link', 'settings-window', 'settings'],
    ['status', 'sync-indicator'],
    ['review', 'review-panel', 'review'],
    ['open', 'settings-window', 'settings'],
    ['share', 'settings-window', 'settings'],
  ]),
  part('ai', [['menu', 'menu-ai'], ['proposals', 'proposals-panel', 'proposals']], 'aiActive'),
  part('settings', [
    ['menu', 'menu-view'],
    ['window', 'settings-window', 'settings'],
    ['language', 'settings-window', 'settings'],
    ['layout', 'menu-view'],
    ['docking', 'workspaces'],
  ]),
  part('help', [['menu', 'menu-help'], ['feedback', 'menu-help'], ['report', 'menu-help'], ['whatsnew', 'menu-help'], ['updates']]),
]

/** The step a run item stands for. */
export function stepOf(item: { part: string; step: string }): TourStep | undefined {
  return tourParts.find((part) => part.id === item.part)?.steps.find((step) => step.id === item.step)
}
