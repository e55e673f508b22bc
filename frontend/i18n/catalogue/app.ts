import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { name: 'Verdalin' },
  en: { name: 'Verdalin' },
  fy: { name: 'Verdalin' },
})
