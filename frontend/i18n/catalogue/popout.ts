import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { open: 'Eigen venster', back: 'Terug naar hoofdvenster' },
  en: { open: 'Own window', back: 'Back to main window' },
  fy: { open: 'Eigen finster', back: 'Werom nei haadfinster' },
})
