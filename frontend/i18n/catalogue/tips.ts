import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    finder: {
      cancel: 'Houdt de selectie; er wordt niets verwijderd.',
      confirm: 'Verwijdert dit bestand definitief van je computer.',
      rescan: 'Zoekt deze computer opnieuw door.',
      open: 'Opent de geselecteerde stamboom.',
    },
    newTree: {
      name: 'De naam van de stamboom; de map krijgt dezelfde naam.',
      location: 'Kies de map waarin de map van de stamboom komt.',
      cancel: 'Sluit zonder een stamboom aan te maken.',
      create: 'Maakt de stamboom aan en opent hem.',
    },
    startView: {
      new: 'Begint met een lege stamboom; bestaande stambomen blijven zoals ze zijn.',
      open: 'Opent een stamboom die al op deze computer staat.',
    },
    renameTree: {
      name: 'Dit is de naam van de stamboom in je lijst; de gegevens zelf veranderen niet.',
      cancel: 'Sluit zonder de naam te wijzigen.',
      save: 'Slaat de nieuwe naam op; ongedaan maken zet de oude terug.',
    },
    contextMenu: { item: 'Voert deze opdracht uit en sluit het menu.' },
  },
  en: {
    finder: {
      cancel: 'Keeps the selection; nothing is deleted.',
      confirm: 'Permanently deletes this file from your computer.',
      rescan: 'Searches this computer again.',
      open: 'Opens the selected tree.',
    },
    newTree: {
      name: "The tree's name; its folder gets the same name.",
      location: "Choose the folder in which the tree's folder goes.",
      cancel: 'Closes without creating a tree.',
      create: 'Creates the tree and opens it.',
    },
    startView: {
      new: 'Starts with an empty tree; existing trees are left untouched.',
      open: 'Opens a family tree that is already on this computer.',
    },
    renameTree: {
      name: "This is the tree's name in your list; the data itself does not change.",
      cancel: 'Closes without changing the name.',
      save: 'Saves the new name; undo puts the old one back.',
    },
    contextMenu: { item: 'Runs this command and closes the menu.' },
  },
  fy: {
    finder: {
      cancel: 'Hâldt de seleksje; der wurdt neat fuortsmiten.',
      confirm: 'Smyt dit bestân foar altyd fan dyn kompjûter.',
      rescan: 'Siket dizze kompjûter opnij troch.',
      open: 'Iepenet de selektearre stambeam.',
    },
    newTree: {
      name: 'De namme fan de stambeam; de map kriget deselde namme.',
      location: 'Kies de map dêr’t de map fan de stambeam yn komt.',
      cancel: 'Slút sûnder in stambeam oan te meitsjen.',
      create: 'Makket de stambeam oan en iepenet him.',
    },
    startView: {
      new: 'Begjint mei in lege stambeam; besteande stambeammen bliuwe sa as se binne.',
      open: 'Iepenet in stambeam dy’t al op dizze kompjûter stiet.',
    },
    renameTree: {
      name: 'Dit is de namme fan de stambeam yn dyn list; de gegevens sels feroarje net.',
      cancel: 'Slút sûnder de namme te feroarjen.',
      save: 'Bewarret de nije namme; ûngedien meitsje set de âlde werom.',
    },
    contextMenu: { item: 'Fiert dizze opdracht út en slút it menu.' },
  },
})
