import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { general: 'Algemene notitie', placeholder: 'Schrijf hier je aantekeningen…', perField: 'Notities per gebeurtenis' },
  en: { general: 'General note', placeholder: 'Write your notes here…', perField: 'Notes per event' },
  fy: { general: 'Algemiene notysje', placeholder: 'Skriuw hjir dyn oantekeningen…', perField: 'Notysjes per barren' },
})
