// What the reports room adds to the frame: the report window, the publish panel, the
// toolbar's reports button and the catalogue's names for the help assistant.
import { defineContributions } from '@/shell/contributions/contributions'
import ReportsToolbarButton from './window/ReportsToolbarButton.vue'
import { reportName } from './window/reportNames'

// The catalogue, with every generator, loads only when a question needs its names.
async function reportNames(language: string): Promise<string[]> {
  const { listReports } = await import('./catalogue/allReports')
  return listReports().map((definition) => reportName(definition, language))
}

export default defineContributions({
  panels: {
    reports: () => import('./window/ReportWindow.vue'),
    publish: () => import('./publish/PublishPanel.vue'),
  },
  slots: {
    'shell.toolbar.reports': [ReportsToolbarButton],
    'ai.assistantHelp': [{ reportNames }],
  },
})
