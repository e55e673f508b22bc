import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { cancel: 'Annuleren', save: 'Opslaan', close: 'Sluiten', undo: 'Ongedaan maken' },
  en: { cancel: 'Cancel', save: 'Save', close: 'Close', undo: 'Undo' },
  fy: { cancel: 'Ofbrekke', save: 'Bewarje', close: 'Slute', undo: 'Ûngedien meitsje' },
})
