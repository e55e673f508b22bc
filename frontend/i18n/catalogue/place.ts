import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    none: 'Plaats',
    clear: 'Plaats wissen',
    search: 'Zoek of maak een plaats…',
    create: 'Nieuwe plaats "{name}"',
    empty: 'Typ om te zoeken',
  },
  en: {
    none: 'Place',
    clear: 'Clear place',
    search: 'Search or create a place…',
    create: 'New place "{name}"',
    empty: 'Type to search',
  },
  fy: {
    none: 'Plak',
    clear: 'Plak wiskje',
    search: 'Sykje of meitsje in plak…',
    create: 'Nij plak "{name}"',
    empty: 'Typ om te sykjen',
  },
})
