import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    title: 'Zoeken en opdrachten',
    help: 'Zoek een persoon of voer een opdracht uit',
    placeholder: 'Zoek personen of opdrachten…',
    empty: 'Niets gevonden',
    all: 'Alles',
    commands: 'Opdrachten',
    preview: 'Voorbeeld',
    open: 'Openen',
    newPerson: 'Nieuwe persoon toevoegen: {name}',
  },
  en: {
    title: 'Search and commands',
    help: 'Find a person or run a command',
    placeholder: 'Search people or commands…',
    empty: 'Nothing found',
    all: 'All',
    commands: 'Commands',
    preview: 'Preview',
    open: 'Open',
    newPerson: 'Add new person: {name}',
  },
  fy: {
    title: 'Sykje en opdrachten',
    help: 'Sykje in persoan of fier in opdracht út',
    placeholder: 'Sykje persoanen of opdrachten…',
    empty: 'Neat fûn',
    all: 'Alles',
    commands: 'Opdrachten',
    preview: 'Foarbyld',
    open: 'Iepenje',
    newPerson: 'Nije persoan tafoegje: {name}',
  },
})
