import { defineNamespace } from '../../namespace'

// The hover titles of the dialogs that make, find and rename trees.
export default defineNamespace({
  nl: {
    newTree: {
      name: 'De naam van de stamboom; de map krijgt dezelfde naam.',
      location: 'Kies de map waarin de map van de stamboom komt.',
      cancel: 'Sluit zonder een stamboom aan te maken.',
      create: 'Maakt de stamboom aan en opent hem.',
    },
    finder: {
      cancel: 'Houdt de selectie; er wordt niets verwijderd.',
      confirm: 'Verwijdert dit bestand definitief van je computer.',
      rescan: 'Zoekt deze computer opnieuw door.',
      open: 'Opent de geselecteerde stamboom.',
    },
    renameTree: {
      name: 'Dit is de naam van de stamboom in je lijst; de gegevens zelf veranderen niet.',
      cancel: 'Sluit zonder de naam te wijzigen.',
      save: 'Slaat de nieuwe naam op; ongedaan maken zet de oude terug.',
    },
  },
  en: {
    newTree: {
      name: "The tree's name; its folder gets the same name.",
      location: "Choose the folder in which the tree's folder goes.",
      cancel: 'Closes without creating a tree.',
      create: 'Creates the tree and opens it.',
    },
    finder: {
      cancel: 'Keeps the selection; nothing is deleted.',
      confirm: 'Permanently deletes this file from your computer.',
      rescan: 'Searches this computer again.',
      open: 'Opens the selected tree.',
    },
    renameTree: {
      name: "This is the tree's name in your list; the data itself does not change.",
      cancel: 'Closes without changing the name.',
      save: 'Saves the new name; undo puts the old one back.',
    },
  },
  fy: {
    newTree: {
      name: 'De namme fan de stambeam; de map kriget deselde namme.',
      location: 'Kies de map dêr’t de map fan de stambeam yn komt.',
      cancel: 'Slút sûnder in stambeam oan te meitsjen.',
      create: 'Makket de stambeam oan en iepenet him.',
    },
    finder: {
      cancel: 'Hâldt de seleksje; der wurdt neat fuortsmiten.',
      confirm: 'Smyt dit bestân foar altyd fan dyn kompjûter.',
      rescan: 'Siket dizze kompjûter opnij troch.',
      open: 'Iepenet de selektearre stambeam.',
    },
    renameTree: {
      name: 'Dit is de namme fan de stambeam yn dyn list; de gegevens sels feroarje net.',
      cancel: 'Slút sûnder de namme te feroarjen.',
      save: 'Bewarret de nije namme; ûngedien meitsje set de âlde werom.',
    },
  },
})
