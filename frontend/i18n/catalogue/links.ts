import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    title: 'Links',
    add: 'Webadres plakken en Enter…',
    dead: 'niet bereikbaar',
    open: 'Link openen',
    refresh: 'Voorbeeld vernieuwen',
    remove: 'Link verwijderen',
  },
  en: {
    title: 'Links',
    add: 'Paste a web address and press Enter…',
    dead: 'unreachable',
    open: 'Open link',
    refresh: 'Refresh preview',
    remove: 'Remove link',
  },
  fy: {
    title: 'Keppelings',
    add: 'Webadres plakke en Enter…',
    dead: 'net te berikken',
    open: 'Keppeling iepenje',
    refresh: 'Foarbyld fernije',
    remove: 'Keppeling fuortsmite',
  },
})
