// What the reports room adds to the frame: the report window, the publish panel and the
// toolbar's reports button.
import { defineContributions } from '@/shell/contributions/contributions'
import ReportsToolbarButton from './window/ReportsToolbarButton.vue'

export default defineContributions({
  panels: {
    reports: () => import('./window/ReportWindow.vue'),
    publish: () => import('./publish/PublishPanel.vue'),
  },
  slots: { 'shell.toolbar.reports': [ReportsToolbarButton] },
})
