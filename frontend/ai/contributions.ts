// What the AI features add to the frame: their panels and actions, the settings page and
// the preview of what a request sends.
import { defineContributions } from '@/shell/contributions/contributions'
import { openPanel } from '@/shell/workspace/dockHandle'
import { useTreeStore } from '@/tree/stores/tree'
import PreviewDialog from './components/PreviewDialog.vue'
import { useAiStore } from './stores/ai'

const aiActive = () => useTreeStore().isOpen && useAiStore().active

export default defineContributions({
  panels: {
    proposals: () => import('./proposals/panel/ProposalsPanel.vue'),
    research: () => import('./research/components/ResearchPanel.vue'),
  },
  actions: [
    { id: 'window.proposals', enabled: aiActive, run: () => openPanel('proposals') },
    { id: 'window.research', enabled: aiActive, run: () => openPanel('research') },
  ],
  settingsPages: { ai: () => import('./settings/AiSection.vue') },
  dialogs: { aiPreview: PreviewDialog },
})
