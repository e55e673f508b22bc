import { defineNamespace } from '../../namespace'

// The hover titles of the about, update, release notes, crash and feedback dialogs and the tour.
export default defineNamespace({
  nl: {
    about: {
      check: 'Kijkt of er een nieuwe versie van Verdalin is.',
      revert: 'Zet de vorige versie van Verdalin terug, voor het geval de nieuwe niet goed werkt.',
    },
    tourCard: {
      skip: 'Stopt de rondleiding; je kunt later opnieuw beginnen via Help.',
      prev: 'Gaat terug naar de vorige stap van de rondleiding.',
      next: 'Gaat naar de volgende stap van de rondleiding, of sluit hem af bij de laatste stap.',
    },
    tourHost: {
      waitCancel: 'Stopt met wachten; de rondleiding begint niet.',
    },
    feedback: {
      endpoint: 'Het webadres waar je feedback naartoe gaat.',
      key: 'De sleutel waarmee je feedback naar dat webadres wordt gestuurd.',
      channel: 'Stabiel krijgt alleen geteste versies; bèta krijgt nieuwe versies eerder.',
    },
    updateDialog: {
      later: 'Sluit dit venster; deze versie wordt niet vanzelf opnieuw aangeboden.',
      install: 'Downloadt de nieuwe versie, installeert hem en start Verdalin opnieuw.',
    },
    releaseNotesDialog: {
      close: 'Sluit dit venster over wat er nieuw is.',
    },
    crashDialog: {
      dismiss: 'Sluit dit venster zonder iets te melden.',
      report: 'Opent het meldformulier; alles is na te kijken voordat het verstuurd wordt.',
    },
    feedbackDialog: {
      close: 'Sluit het formulier zonder iets te versturen.',
      keepScreenshot: 'Zet uit als er iets privés op je scherm staat; de afbeelding wordt dan niet verstuurd.',
      category: {
        bug: 'Kies dit als iets niet werkt zoals het hoort.',
        idea: 'Kies dit voor een idee of wens voor de app.',
        question: 'Kies dit voor een vraag over de app.',
      },
      severity: 'Geef aan hoe ernstig het probleem is.',
      description: 'Hoe duidelijker wat je deed en verwachtte, hoe sneller het op te lossen is.',
      removeScreenshot: 'Haalt de schermafbeelding uit de melding; er gaat dan niets van je scherm mee.',
      removeFile: 'Haalt deze bijlage uit de melding; het bestand op je computer blijft.',
      diag: 'Zet aan of uit of dit onderdeel met de melding meegaat.',
      includeTree: 'Stuurt ook een kopie van het stamboombestand mee, alleen als dit aan staat.',
      cancel: 'Sluit zonder iets te versturen.',
      send: 'Verstuurt de melding; zonder verbinding wordt hij bewaard voor later.',
    },
  },
  en: {
    about: {
      check: 'Checks whether a new version of Verdalin is available.',
      revert: 'Reinstalls the previous version of Verdalin, in case the new one does not work well.',
    },
    tourCard: {
      skip: 'Stops the tour; you can start again later via Help.',
      prev: 'Goes back to the previous step of the tour.',
      next: 'Goes to the next step of the tour, or finishes it at the last step.',
    },
    tourHost: {
      waitCancel: 'Stops waiting; the tour does not start.',
    },
    feedback: {
      endpoint: 'The web address your feedback is sent to.',
      key: 'The key used to send your feedback to that web address.',
      channel: 'Stable only gets tested versions; beta gets new versions earlier.',
    },
    updateDialog: {
      later: 'Closes this window; this version is not offered again on its own.',
      install: 'Downloads the new version, installs it and restarts Verdalin.',
    },
    releaseNotesDialog: {
      close: 'Closes this window about what is new.',
    },
    crashDialog: {
      dismiss: 'Closes this window without reporting anything.',
      report: 'Opens the report form; everything can be reviewed before it is sent.',
    },
    feedbackDialog: {
      close: 'Closes the form without sending anything.',
      keepScreenshot: 'Turn off if something private is on screen; the image is then not sent.',
      category: {
        bug: 'Choose this when something does not work as it should.',
        idea: 'Choose this for an idea or wish for the app.',
        question: 'Choose this for a question about the app.',
      },
      severity: 'Indicate how serious the problem is.',
      description: 'The clearer what you did and expected, the faster it can be solved.',
      removeScreenshot: 'Removes the screenshot from the report; nothing of your screen is then sent.',
      removeFile: 'Removes this attachment from the report; the file on your computer stays.',
      diag: 'Turns on or off whether this item is sent with the report.',
      includeTree: 'Also sends a copy of the tree file, only when this is on.',
      cancel: 'Closes without sending anything.',
      send: 'Sends the report; without a connection it is kept for later.',
    },
  },
  fy: {
    about: {
      check: 'Sjocht oft der in nije ferzje fan Verdalin is.',
      revert: 'Set de foarige ferzje fan Verdalin werom, foar it gefal dat de nije net goed wurket.',
    },
    tourCard: {
      skip: 'Stoppet de rûnlieding; do kinst letter opnij begjinne fia Help.',
      prev: 'Giet werom nei de foarige stap fan de rûnlieding.',
      next: 'Giet nei de folgjende stap fan de rûnlieding, of slút him ôf by de lêste stap.',
    },
    tourHost: {
      waitCancel: 'Hâldt op mei wachtsjen; de rûnlieding begjint net.',
    },
    feedback: {
      endpoint: 'It webadres dêr’t dyn feedback hinne giet.',
      key: 'De kaai dêr’t dyn feedback mei nei dat webadres stjoerd wurdt.',
      channel: 'Stabyl kriget allinne teste ferzjes; bèta kriget nije ferzjes earder.',
    },
    updateDialog: {
      later: 'Slút dit finster; dizze ferzje wurdt net fansels opnij oanbean.',
      install: 'Downloadet de nije ferzje, ynstallearret him en begjint Verdalin opnij.',
    },
    releaseNotesDialog: {
      close: 'Slút dit finster oer wat der nij is.',
    },
    crashDialog: {
      dismiss: 'Slút dit finster sûnder wat te melden.',
      report: 'Iepenet it meldformulier; alles is nei te sjen foardat it ferstjoerd wurdt.',
    },
    feedbackDialog: {
      close: 'Slút it formulier sûnder wat te ferstjoeren.',
      keepScreenshot: 'Set út as der wat priveeachtichs op dyn skerm stiet; de ôfbylding wurdt dan net ferstjoerd.',
      category: {
        bug: 'Kies dit as eat net wurket sa’t it heart.',
        idea: 'Kies dit foar in idee of winsk foar de app.',
        question: 'Kies dit foar in fraach oer de app.',
      },
      severity: 'Jou oan hoe slim it probleem is.',
      description: 'Hoe dúdliker wat do diest en ferwachtest, hoe flugger it op te lossen is.',
      removeScreenshot: 'Hellet de skermôfbylding út de melding; der giet dan neat fan dyn skerm mei.',
      removeFile: 'Hellet dizze bylage út de melding; it bestân op dyn kompjûter bliuwt.',
      diag: 'Set oan of út oft dit ûnderdiel mei de melding meigiet.',
      includeTree: 'Stjoert ek in kopy fan it stambeambestân mei, allinne as dit oan stiet.',
      cancel: 'Slút sûnder wat te ferstjoeren.',
      send: 'Ferstjoert de melding; sûnder ferbining wurdt er bewarre foar letter.',
    },
  },
})
