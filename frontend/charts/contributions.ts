// What the charts add for the other rooms: the reference person's kin, which the person
// card and the person list show, the family tree chart with its card template editor, the
// kinship panel, the decorative tree, the timeline, the person calendar, the statistics, and
// the chart's card template a style preset keeps.
import { defineContributions } from '@/shell/contributions/contributions'
import { useKinshipStore } from './stores/kinship'
import { useTreeViewStore } from './stores/treeView'

const treeView = () => import('./panel/TreeView.vue')

export default defineContributions({
  panels: {
    tree: treeView,
    cardTemplates: () => import('./templates/CardTemplateEditor.vue'),
    kinship: () => import('./kinship/KinshipPanel.vue'),
    decorativeTree: () => import('./decorative/DecorativeTreeView.vue'),
    timeline: () => import('./timeline/TimelineView.vue'),
    calendar: () => import('./calendar/CalendarPanel.vue'),
    statistics: () => import('./statistics/StatisticsPanel.vue'),
  },
  slots: {
    'editing.kinship': [useKinshipStore],
    'shell.chartTemplate': [() => useTreeViewStore().templateId],
  },
  startWithFrame: () => {
    // The chart settings are read as a tree opens, so opening the chart waits on no read of them.
    void useTreeViewStore()
    // The chart is the panel opened most: its code is fetched once the page is idle, so opening it waits on no download.
    globalThis.requestIdleCallback?.(() => void treeView())
  },
})
