// What the charts add for the other rooms: the reference person's kin, which the person
// card and the person list show, the family tree chart with its card template editor, and
// the chart's card template a style preset keeps.
import { defineContributions } from '@/shell/contributions/contributions'
import { useKinshipStore } from './stores/kinship'
import { useTreeViewStore } from './stores/treeView'

export default defineContributions({
  panels: {
    tree: () => import('./panel/TreeView.vue'),
    cardTemplates: () => import('./templates/CardTemplateEditor.vue'),
  },
  slots: {
    'editing.kinship': [useKinshipStore],
    'shell.chartTemplate': [() => useTreeViewStore().templateId],
  },
  // The chart settings are read as a tree opens, so opening the chart waits on no read of them.
  startWithFrame: () => void useTreeViewStore(),
})
