import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    shortcutsTitle: 'Sneltoetsen',
    shortcutsProfile: 'Profiel: {name}',
    conflicts: 'Let op: dubbele toetsen: {list}',
    version: 'Versie',
    channel: 'Kanaal',
  },
  en: {
    shortcutsTitle: 'Keyboard shortcuts',
    shortcutsProfile: 'Profile: {name}',
    conflicts: 'Warning: duplicate keys: {list}',
    version: 'Version',
    channel: 'Channel',
  },
  fy: {
    shortcutsTitle: 'Fluchtoetsen',
    shortcutsProfile: 'Profyl: {name}',
    conflicts: 'Tink derom: dûbele toetsen: {list}',
    version: 'Ferzje',
    channel: 'Kanaal',
  },
})
