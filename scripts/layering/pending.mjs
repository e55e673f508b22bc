// Imports between rooms that do not follow the rule yet and wait to be routed through a
// contribution, a service or an event. The check fails on one that is gone, so the list
// only shrinks; nothing may be added to it.
export const pendingImports = [
  // exchange
  { file: 'exchange/contributions.ts', module: 'editing/stores/selection' },
  { file: 'exchange/copy/components/CopyToTreeDialog.vue', module: 'editing/stores/selection' },
  { file: 'exchange/export/components/ExportDialog.vue', module: 'editing/stores/selection' },
  { file: 'exchange/wizard/components/ImportWizard.vue', module: 'editing/stores/selection' },
  // search
  { file: 'search/duplicates/stores/duplicates.ts', module: 'editing/stores/selection' },
  { file: 'search/groups/components/GroupDetail.vue', module: 'editing/stores/selection' },
  { file: 'search/issues/components/IssuesPanel.vue', module: 'editing/stores/selection' },
  { file: 'search/issues/stores/issues.ts', module: 'editing/stores/selection' },
  { file: 'search/merge/components/MergeDialog.vue', module: 'editing/stores/selection' },
  { file: 'search/text/components/QueryMode.vue', module: 'editing/stores/selection' },
  { file: 'search/text/components/SearchPanel.vue', module: 'editing/stores/selection' },
]
