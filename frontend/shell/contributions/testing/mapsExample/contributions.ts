// A feature as a new room adds it: a panel, an action and a settings page, each under an
// id the frame lists, declared in the room's own folder and nowhere else.
import { defineContributions } from '../../contributions'

export const exampleRuns: string[] = []

export default defineContributions({
  panels: { map: () => import('./MapPanel.vue') },
  actions: [{ id: 'window.map', run: () => exampleRuns.push('window.map') }],
  settingsPages: { map: () => import('./MapPanel.vue') },
})
