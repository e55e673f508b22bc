// Imports between rooms that do not follow the rule yet and wait to be routed through a
// contribution, a service or an event. The check fails on one that is gone, so the list
// only shrinks; nothing may be added to it.
export const pendingImports = [
  // ai
  { file: 'ai/proposals/panel/proposalKindViews.ts', module: 'archives/proposals/proposalView' },
  { file: 'ai/proposals/panel/useProposalsPanel.ts', module: 'archives' },
  // editing
  { file: 'editing/components/cardTabs.ts', module: 'ai/research/components/ResearchPanel' },
  { file: 'editing/components/cardTabs.ts', module: 'ai/story/components/StoryPanel' },
  { file: 'editing/components/PersonCard.vue', module: 'ai/stores/ai' },
  { file: 'editing/components/PersonCardHeader.vue', module: 'archives/components/ArchiveDialog' },
  // exchange
  { file: 'exchange/contributions.ts', module: 'editing/stores/selection' },
  { file: 'exchange/copy/components/CopyToTreeDialog.vue', module: 'editing/stores/selection' },
  { file: 'exchange/export/components/ExportDialog.vue', module: 'editing/stores/selection' },
  { file: 'exchange/wizard/components/ImportWizard.vue', module: 'editing/stores/selection' },
  // search
  { file: 'search/duplicates/components/DuplicatesPanel.vue', module: 'ai/duplicates' },
  { file: 'search/duplicates/components/DuplicatesPanel.vue', module: 'ai/stores/ai' },
  { file: 'search/duplicates/stores/duplicates.ts', module: 'ai/duplicates' },
  { file: 'search/duplicates/stores/duplicates.ts', module: 'ai/proposals' },
  { file: 'search/duplicates/stores/duplicates.ts', module: 'ai/redaction' },
  { file: 'search/duplicates/stores/duplicates.ts', module: 'ai/stores/ai' },
  { file: 'search/duplicates/stores/duplicates.ts', module: 'editing/stores/selection' },
  { file: 'search/groups/components/GroupDetail.vue', module: 'editing/stores/selection' },
  { file: 'search/issues/components/IssuesPanel.vue', module: 'editing/stores/selection' },
  { file: 'search/issues/stores/issues.ts', module: 'editing/stores/selection' },
  { file: 'search/merge/components/MergeDialog.vue', module: 'ai/duplicates' },
  { file: 'search/merge/components/MergeDialog.vue', module: 'ai/proposals' },
  { file: 'search/merge/components/MergeDialog.vue', module: 'ai/proposals/panel/acceptProposalShown' },
  { file: 'search/merge/components/MergeDialog.vue', module: 'editing/stores/selection' },
  { file: 'search/text/components/NlQueryForm.vue', module: 'ai/features/nlSearch/nlSearchRequest' },
  { file: 'search/text/components/NlQueryForm.vue', module: 'ai/stores/nlSearch' },
  { file: 'search/text/components/QueryMode.vue', module: 'ai/stores/ai' },
  { file: 'search/text/components/QueryMode.vue', module: 'editing/stores/selection' },
  { file: 'search/text/components/SearchPanel.vue', module: 'editing/stores/selection' },
]
