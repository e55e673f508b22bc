// What the reports room adds to the frame: the report window and the toolbar's reports button.
import { defineContributions } from '@/shell/contributions/contributions'
import ReportsToolbarButton from './window/ReportsToolbarButton.vue'

export default defineContributions({
  panels: { reports: () => import('./window/ReportWindow.vue') },
  slots: { 'shell.toolbar.reports': [ReportsToolbarButton] },
})
