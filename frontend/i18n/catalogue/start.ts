import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { title: 'Welkom bij Verdalin', noRecent: 'Nog geen recente stambomen.', hub: 'Verdalin Hub…' },
  en: { title: 'Welcome to Verdalin', noRecent: 'No recent trees yet.', hub: 'Verdalin Hub…' },
  fy: { title: 'Wolkom by Verdalin', noRecent: 'Noch gjin resinte stambeammen.', hub: 'Verdalin Hub…' },
})
