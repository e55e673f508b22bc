import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { 0: 'onbetrouwbaar', 1: 'twijfelachtig', 2: 'waarschijnlijk', 3: 'zeker', label: 'Zekerheid' },
  en: { 0: 'unreliable', 1: 'doubtful', 2: 'probable', 3: 'certain', label: 'Certainty' },
  fy: { 0: 'ûnbetrouber', 1: 'twifelachtich', 2: 'wierskynlik', 3: 'wis', label: 'Wissichheid' },
})
