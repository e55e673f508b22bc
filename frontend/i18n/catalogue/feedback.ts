import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    reportThis: 'Melden',
  },
  en: {
    reportThis: 'Report',
  },
  fy: {
    reportThis: 'Melde',
  },
})
