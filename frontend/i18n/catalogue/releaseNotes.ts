import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    title: 'Wat is er nieuw in Verdalin',
    intro: 'Wat er is veranderd sinds de versie die je eerder gebruikte.',
    version: 'Versie {version}',
    none: 'Er zijn nog geen release-opmerkingen.',
    empty: 'Geen release-opmerkingen voor deze versie.',
    close: 'Sluiten',
    breaking: 'Belangrijk:',
    group: { new: 'Nieuw', improved: 'Verbeterd', fixed: 'Opgelost' },
  },
  en: {
    title: "What's new in Verdalin",
    intro: 'What changed since the version you used before.',
    version: 'Version {version}',
    none: 'There are no release notes yet.',
    empty: 'No release notes for this version.',
    close: 'Close',
    breaking: 'Important:',
    group: { new: 'New', improved: 'Improved', fixed: 'Fixed' },
  },
  fy: {
    title: 'Wat is der nij yn Verdalin',
    intro: 'Wat der feroare is sûnt de ferzje dy’t do earder brûktest.',
    version: 'Ferzje {version}',
    none: 'Der binne noch gjin oantekeningen by ferzjes.',
    empty: 'Gjin oantekeningen by dizze ferzje.',
    close: 'Slute',
    breaking: 'Wichtich:',
    group: { new: 'Nij', improved: 'Ferbettere', fixed: 'Oplost' },
  },
})
