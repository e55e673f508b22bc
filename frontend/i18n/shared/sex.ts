import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { M: 'Man', F: 'Vrouw', U: 'Onbekend', shortM: 'M', shortF: 'V' },
  en: { M: 'Male', F: 'Female', U: 'Unknown', shortM: 'M', shortF: 'F' },
  fy: { M: 'Man', F: 'Frou', U: 'Ûnbekend', shortM: 'M', shortF: 'F' },
})
