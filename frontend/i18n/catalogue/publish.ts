import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    title: 'Publiceren en exporteren',
    help:
      "Maak een website, een boek of tabellen van je stamboom. Het privacyfilter en het vinkje 'publiceren' bij media gelden voor alles.",
    privacy: 'Privacy',
    mediaNote: "Media zonder vinkje 'publiceren' gaan nooit mee.",
    pickFolder: 'Kies een map voor de bestanden',
    bookSave: 'Boek opslaan als HTML',
    titlePlaceholder: 'Titel (optioneel)',
    generations: 'Generaties in het boek',
    website: 'Website',
    websiteHelp: "Statische site in NL en EN: index per achternaam, persoonspagina's, gezinnen, foto's en zoeken.",
    book: 'Boek',
    bookHelp:
      'Eén HTML-bestand met inhoudsopgave, kwartierstaat, parenteel en index van de geselecteerde persoon. Print het naar PDF.',
    tables: 'Tabellen (CSV, ook voor Excel)',
    tablesHelp: 'Personen, feiten, getuigen en notities als aparte bestanden.',
    done: '{files} bestanden geschreven, {hidden} personen verborgen of beperkt',
    bookDone: 'Boek opgeslagen: {name}',
  },
  en: {
    title: 'Publish and export',
    help:
      "Make a website, a book or tables of your tree. The privacy filter and the 'publish' tick on media apply to everything.",
    privacy: 'Privacy',
    mediaNote: "Media without the 'publish' tick are never included.",
    pickFolder: 'Choose a folder for the files',
    bookSave: 'Save book as HTML',
    titlePlaceholder: 'Title (optional)',
    generations: 'Generations in the book',
    website: 'Website',
    websiteHelp: 'Static site in NL and EN: index per surname, person pages, families, photos and search.',
    book: 'Book',
    bookHelp: 'One HTML file with contents, ancestors, descendants and index of the selected person. Print it to PDF.',
    tables: 'Tables (CSV, also for Excel)',
    tablesHelp: 'Persons, facts, witnesses and notes as separate files.',
    done: '{files} files written, {hidden} persons hidden or reduced',
    bookDone: 'Book saved: {name}',
  },
  fy: {
    title: 'Publisearje en eksportearje',
    help:
      "Meitsje in webside, in boek of tabellen fan dyn stambeam. It privacyfilter en it fakje 'publisearje' by media jilde foar alles.",
    privacy: 'Privacy',
    mediaNote: "Media sûnder fakje 'publisearje' geane nea mei.",
    pickFolder: 'Kies in map foar de triemmen',
    bookSave: 'Boek bewarje as HTML',
    titlePlaceholder: 'Titel (opsjoneel)',
    generations: 'Generaasjes yn it boek',
    website: 'Webside',
    websiteHelp: "Statyske side yn NL en EN: yndeks per efternamme, persoanssiden, gesinnen, foto's en sykjen.",
    book: 'Boek',
    bookHelp:
      'Ien HTML-triem mei ynhâldsopjefte, kwartierstaat, parenteel en yndeks fan de selektearre persoan. Druk it ôf nei PDF.',
    tables: 'Tabellen (CSV, ek foar Excel)',
    tablesHelp: 'Persoanen, feiten, tsjûgen en notysjes as aparte triemmen.',
    done: '{files} triemmen skreaun, {hidden} persoanen ferburgen of beheind',
    bookDone: 'Boek bewarre: {name}',
  },
})
