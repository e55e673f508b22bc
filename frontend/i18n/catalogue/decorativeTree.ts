import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    title: 'Sierboom',
    help:
      'De voorouders als bladeren aan een getekende boom, met een titel, om af te drukken of op te slaan als afbeelding of pdf.',
    generations: 'Generaties voorouders',
    heading: 'Titel',
    defaultTitle: 'De voorouders van {name}',
    preview: 'Voorbeeld van de sierboom',
    empty: 'Kies links een persoon.',
    paper: 'De pdf past op één {paper}-vel',
    saveAs: 'Opslaan als {format}',
    file: 'sierboom',
    photos: "Met foto's",
  },
  en: {
    title: 'Decorative tree',
    help: 'The ancestors as leaves on a drawn tree, with a title, to print or save as an image or PDF.',
    generations: 'Generations of ancestors',
    heading: 'Title',
    defaultTitle: 'The ancestors of {name}',
    preview: 'Preview of the decorative tree',
    empty: 'Pick a person on the left.',
    paper: 'The PDF fits one {paper} sheet',
    saveAs: 'Save as {format}',
    file: 'decorative-tree',
    photos: 'With photos',
  },
  fy: {
    title: 'Sierbeam',
    help:
      'De foarâlden as blêden oan in tekene beam, mei in titel, om ôf te drukken of te bewarjen as ôfbylding of pdf.',
    generations: 'Generaasjes foarâlden',
    heading: 'Titel',
    defaultTitle: 'De foarâlden fan {name}',
    preview: 'Foarbyld fan de sierbeam',
    empty: 'Kies lofts in persoan.',
    paper: 'De pdf past op ien {paper}-fel',
    saveAs: 'Bewarje as {format}',
    file: 'sierbeam',
    photos: "Mei foto's",
  },
})
