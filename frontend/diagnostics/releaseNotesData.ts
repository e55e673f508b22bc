// The release notes compiled into the program, newest first. They travel with the
// release as data and are not translated through the message catalogues.
import type { NoteGroups } from './releaseNotesText'

export interface ReleaseNotesEntry {
  version: string
  date?: string
  /** Used when the entry has no notes in the wanted language. */
  notes: NoteGroups
  nl?: NoteGroups
  en?: NoteGroups
}

const items = (...texts: string[]) => texts.map((text) => ({ text }))

const en041: NoteGroups = {
  new: items(
    'Search the Open Archives from the person card',
    'Take archive records into the tree as proposals, part by part',
    'Find possible duplicates and merge two persons',
    'Snapshots and branches of a tree',
    'A history of every change, with undo',
    'Groups and a thesaurus of places and occupations',
    'Todos per person and per tree',
    'Import Gramps XML and GEDCOM X files',
    'Report a problem from the Help menu',
  ),
  improved: [],
  fixed: items(
    'The person list keeps its sorting after an import',
    'Dates before the year 1000 are read correctly',
    'A long place name no longer hides the card buttons',
    'Pasted images keep their names',
    'The export dialog remembers the chosen GEDCOM version',
    'Closing the window while saving no longer loses the last change',
    'The search panel finds names with accents',
  ),
}
const nl041: NoteGroups = {
  new: items(
    'Zoeken in Open Archieven vanaf de persoonskaart',
    'Archiefgegevens als voorstellen overnemen, deel voor deel',
    'Mogelijke dubbelen vinden en twee personen samenvoegen',
    'Momentopnamen en takken van een stamboom',
    'Een geschiedenis van elke wijziging, met ongedaan maken',
    'Groepen en een thesaurus van plaatsen en beroepen',
    'Taken per persoon en per stamboom',
    'Gramps XML- en GEDCOM X-bestanden importeren',
    'Een probleem melden vanuit het menu Help',
  ),
  improved: [],
  fixed: items(
    'De personenlijst houdt haar sortering na een import',
    'Datums voor het jaar 1000 worden goed gelezen',
    'Een lange plaatsnaam verbergt de knoppen van de kaart niet meer',
    'Geplakte afbeeldingen houden hun naam',
    'Het exportvenster onthoudt de gekozen GEDCOM-versie',
    'Het venster sluiten tijdens het opslaan verliest de laatste wijziging niet meer',
    'Het zoekpaneel vindt namen met accenten',
  ),
}
const en040: NoteGroups = {
  new: items(
    'The docking workspace with panels you can arrange',
    'The command palette',
    'The person card with names, events, facts and sources',
    'The family panel',
    'Place, source and institution managers',
    'Media list and viewer',
    'Checks that find unlikely dates',
    'Export to GEDCOM 5.5.1 and 7.0',
    'The settings window',
    'Dutch, English and West Frisian',
  ),
  improved: [
    { text: 'Trees are stored in a new format; older trees are converted when they are opened', breaking: true },
    { text: 'Opening a large tree is faster' },
  ],
  fixed: [],
}
const nl040: NoteGroups = {
  new: items(
    'De werkruimte met panelen die je zelf schikt',
    'Het opdrachtenpalet',
    'De persoonskaart met namen, gebeurtenissen, feiten en bronnen',
    'Het gezinspaneel',
    'Beheer van plaatsen, bronnen en instellingen',
    'Medialijst en viewer',
    'Controles die onwaarschijnlijke datums vinden',
    'Exporteren naar GEDCOM 5.5.1 en 7.0',
    'Het instellingenvenster',
    'Nederlands, Engels en Fries',
  ),
  improved: [
    { text: 'Stambomen worden in een nieuwe vorm bewaard; oudere worden bij het openen omgezet', breaking: true },
    { text: 'Een grote stamboom opent sneller' },
  ],
  fixed: [],
}
const en030: NoteGroups = {
  new: items('Import GEDCOM files', 'Add a new relative straight from the family tree'),
  improved: items('The start screen lists the trees you opened last'),
  fixed: items('A tree with an apostrophe in its name opens again'),
}
const nl030: NoteGroups = {
  new: items('GEDCOM-bestanden importeren', 'Een nieuw familielid rechtstreeks vanuit de stamboom toevoegen'),
  improved: items('Het startscherm toont de laatst geopende stambomen'),
  fixed: items('Een stamboom met een apostrof in de naam opent weer'),
}

export const releaseNotesData: ReleaseNotesEntry[] = [
  { version: '0.4.1', date: '2026-10-27', notes: en041, nl: nl041, en: en041 },
  { version: '0.4.0', date: '2026-10-26', notes: en040, nl: nl040, en: en040 },
  { version: '0.3.0', date: '2026-10-26', notes: en030, nl: nl030, en: en030 },
]
