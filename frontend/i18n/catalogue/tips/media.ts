import { defineNamespace } from '../../namespace'

// The hover titles of the media list and viewer.
export default defineNamespace({
  nl: {
    mediaList: {
      open: 'Opent dit bestand groot in de viewer.',
      relink: 'Kies het bestand opnieuw op je computer als het is verplaatst of hernoemd.',
      delete: 'Haalt het bestand uit de boom en bij alle personen weg; het bestand zelf blijft op schijf.',
      fetch: 'Haalt dit bestand nu op bij de hub.',
    },
    mediaViewer: {
      prev: 'Toont het vorige bestand; ook met de pijl-links.',
      next: 'Toont het volgende bestand; ook met de pijl-rechts.',
      zoomOut: 'Verkleint de afbeelding zodat je meer ziet; ook met de min-toets.',
      zoomIn: 'Vergroot de afbeelding om details te zien; ook met de plus-toets.',
    },
  },
  en: {
    mediaList: {
      open: 'Opens this file large in the viewer.',
      relink: 'Pick the file again on your computer if it was moved or renamed.',
      delete: 'Removes the file from the tree and from all people; the file itself stays on disk.',
      fetch: 'Fetches this file from the hub now.',
    },
    mediaViewer: {
      prev: 'Shows the previous file; also with the left arrow key.',
      next: 'Shows the next file; also with the right arrow key.',
      zoomOut: 'Shrinks the image so you see more; also with the minus key.',
      zoomIn: 'Enlarges the image to see details; also with the plus key.',
    },
  },
  fy: {
    mediaList: {
      open: 'Iepenet dit bestân grut yn de werjefte.',
      relink: 'Kies it bestân opnij op dyn kompjûter as it ferpleatst of omneamd is.',
      delete: 'Hellet it bestân út de beam en by alle persoanen fuort; it bestân sels bliuwt op skiif.',
      fetch: 'Hellet dit bestân no op by de hub.',
    },
    mediaViewer: {
      prev: 'Lit it foarige bestân sjen; ek mei de pylk-lofts.',
      next: 'Lit it folgjende bestân sjen; ek mei de pylk-rjochts.',
      zoomOut: 'Ferlytset de ôfbylding sadat do mear sjochst; ek mei de mintoets.',
      zoomIn: 'Fergruttet de ôfbylding om details te sjen; ek mei de plustoets.',
    },
  },
})
