// The help text the assistant answers from, built afresh in the interface language from
// the menus, the views' tips, the report catalogue and the tour, and the actions it may
// offer as buttons under an answer.
import { menuBarMenus, recentItem, separator, tourItem, type MenuDefinition } from '@/shell/menus/menuBarMenus'
import type { AssistantAction } from './assistantRequest'

/** Too drastic to offer as a button under an answer. */
const neverOffered: ReadonlySet<string> = new Set(['app.quit', 'file.close', 'person.delete', separator, recentItem, tourItem])

export interface TourPartText {
  title: string
  steps: readonly { title: string; text: string }[]
}

export interface HelpTextSources {
  t: (key: string) => string
  /** The texts of a tip namespace such as `tips.treeView`, in order. */
  tips: (namespace: string) => readonly string[]
  /** Whether the action registry knows the id. */
  known: (id: string) => boolean
  aiActive: boolean
  /** The report catalogue's names in the interface language. */
  reportNames: readonly string[]
  /** The tour parts offered now. */
  tourParts: readonly TourPartText[]
  menus?: readonly MenuDefinition[]
}

export function assistantActions({ t, known, menus = menuBarMenus }: Pick<HelpTextSources, 't' | 'known' | 'menus'>): AssistantAction[] {
  const ids = [...new Set([...menus.flatMap((menu) => menu.items), 'window.assistant'])]
  return ids.filter((id) => !neverOffered.has(id) && known(id)).map((id) => ({ id, label: t(`actions.${id}`) }))
}

const viewTips: readonly [action: string, namespace: string][] = [
  ['window.tree', 'tips.treeView'],
  ['window.timeline', 'tips.timeline'],
  ['window.map', 'tips.mapView'],
  ['window.map', 'tips.timeSlider'],
  ['window.reports', 'tips.reports'],
]

export function buildHelpText(sources: HelpTextSources): string {
  const { t, tips, aiActive, reportNames, tourParts, menus = menuBarMenus } = sources
  const offered = new Map(assistantActions(sources).map((action) => [action.id, action.label]))
  const menuLines = menus
    .filter((menu) => menu.id !== 'ai' || aiActive)
    .map((menu) => `- ${t(`menu.${menu.id}`)}: ${menu.items.flatMap((id) => offered.get(id) ?? []).join('; ')}`)

  const view = t('menu.view')
  const label = (id: string) => t(`actions.${id}`)
  const buttonLines = viewTips.flatMap(([action, namespace]) => tips(namespace).map((tip) => `- ${view} > ${label(action)}: ${tip}`))
  buttonLines.push(`- ${view} > ${label('window.reports')}, "${t('decorativeTree.title')}": ${tips('tips.decorativeTree').join(' ')}`)
  buttonLines.push(`- ${view} > ${label('window.reports')}, the reports to choose from: ${reportNames.join('; ')}`)

  const tour = tourParts.map((part) => [`## ${part.title}`, ...part.steps.map((step) => `- ${step.title}: ${step.text}`)].join('\n'))
  return [
    ['# Menu bar (menu: items)', ...menuLines].join('\n'),
    ['# Buttons inside the views (menu > view: what a button does)', ...buttonLines].join('\n'),
    ['# Tour', ...(tour.length > 0 ? [tour.join('\n\n')] : [])].join('\n'),
  ].join('\n\n')
}
