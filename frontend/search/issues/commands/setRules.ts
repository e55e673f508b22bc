import type { CheckSettings } from '@/search/checks/ruleSettings'
import type { Command } from '@/versions/command'

/** Stores the tree's check settings; settings equal to the stored ones change nothing. */
export const setRules: Command<CheckSettings, void> = {
  type: 'settings.setRules',
  label: () => 'Controleregels gewijzigd',
  async run(settings, tx) {
    const value = JSON.stringify(settings)
    if (await tx.get('settings', 'rules')) await tx.update('settings', 'rules', { value })
    else tx.insert('settings', { key: 'rules', value })
  },
}
