import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { cancel: 'Annuleren', save: 'Opslaan', close: 'Sluiten' },
  en: { cancel: 'Cancel', save: 'Save', close: 'Close' },
  fy: { cancel: 'Ofbrekke', save: 'Bewarje', close: 'Slute' },
})
