import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    title: 'Help-assistent',
    close: 'Sluiten',
    introTitle: 'Vraag me waar iets zit in Verdalin',
    intro:
      'Bijvoorbeeld: “Waar is de kaart?” of “Hoe voeg ik een bron toe?”. Onder een antwoord brengen knoppen je er meteen heen. Je vraag gaat samen met een uitleg van de app naar de AI-aanbieder; gegevens uit je stamboom niet, tenzij je daar hieronder voor kiest.',
    treeNote:
      'Vraag je iets over je eigen stamboom (“wie is de oudste?”), dan krijg je eerst een waarschuwing: gegevens van de gevonden personen gaan dan naar de AI-aanbieder. Levende personen zijn gemaskeerd. Je kunt op dat moment nog annuleren.',
    placeholder: 'Stel een vraag over Verdalin…',
    send: 'Vragen',
    busy: 'Even denken…',
    noMatches: 'Er kwamen geen personen uit je stamboom overeen, dus er zijn geen stamboomgegevens verstuurd.',
    treeDeclined: 'Je hebt het versturen van stamboomgegevens geannuleerd, dus dit antwoord gebruikt je gegevens niet.',
    settingTitle: 'Help-assistent',
    modeLabel: 'Toon de assistent als',
    modes: { bubble: 'Zwevende bel', panel: 'Venster in de indeling' },
    modeHelp:
      'De bel zit rechtsonder en opent als een kleine kaart. Als venster zit de assistent tussen je andere vensters; open hem vanuit het AI-menu.',
    screenshot: 'Schermafbeelding',
    captureFailed: 'De schermafbeelding is niet gelukt. Plak er zelf een met Ctrl+V.',
    imagePreview: 'Een schermafbeelding tonen voordat hij wordt verstuurd',
    imageWarning:
      'Deze schermafbeelding gaat mee zonder voorbeeld. Hij kan namen en gegevens van levende personen tonen en wordt niet afgeschermd: bekijk hem voordat je vraagt.',
    off: 'De help-assistent werkt zolang AI aan staat voor deze stamboom (Instellingen → AI).',
  },
  en: {
    title: 'Help assistant',
    close: 'Close',
    introTitle: 'Ask me where something is in Verdalin',
    intro:
      'For example: “Where is the map?” or “How do I add a source?”. Under an answer, buttons take you straight there. Your question goes to the AI provider together with an explanation of the app; data from your tree do not, unless you choose that below.',
    treeNote:
      'If you ask about your own tree (“who is the oldest?”), you get a warning first: data of the persons found then goes to the AI provider. Living persons are masked. You can still cancel at that point.',
    placeholder: 'Ask a question about Verdalin…',
    send: 'Ask',
    busy: 'Thinking…',
    noMatches: 'No persons in your tree matched, so no tree data was sent.',
    treeDeclined: 'You cancelled sending tree data, so this answer does not use your data.',
    settingTitle: 'Help assistant',
    modeLabel: 'Show the assistant as',
    modes: { bubble: 'Floating bubble', panel: 'Window in the layout' },
    modeHelp:
      'The bubble sits bottom right and opens as a small card. As a window the assistant sits between your other windows; open it from the AI menu.',
    screenshot: 'Screenshot',
    captureFailed: 'The screenshot did not work. Paste one yourself with Ctrl+V.',
    imagePreview: 'Show a screenshot before it is sent',
    imageWarning:
      'This screenshot goes along without a preview. It can show names and data of living persons and is not shielded: look at it before you ask.',
    off: 'The help assistant works while AI is switched on for this tree (Settings → AI).',
  },
  fy: {
    title: 'Help-assistint',
    close: 'Slute',
    introTitle: 'Freegje my wêr’t eat sit yn Verdalin',
    intro:
      'Bygelyks: “Wêr is de kaart?” of “Hoe foegje ik in boarne ta?”. Ûnder in antwurd bringe knoppen dy der daliks hinne. Dyn fraach giet tegearre mei in útlis fan de app nei de AI-oanbieder; gegevens út dyn stambeam net, of it moat wêze dat do dêr hjirûnder foar kiest.',
    treeNote:
      'Freechst do eat oer dyn eigen stambeam (“wa is de âldste?”), dan krijst earst in warskôging: gegevens fan de fûne persoanen geane dan nei de AI-oanbieder. Libbene persoanen binne maskearre. Do kinst op dat stuit noch ôfbrekke.',
    placeholder: 'Stel in fraach oer Verdalin…',
    send: 'Freegje',
    busy: 'Efkes tinke…',
    noMatches: 'Der kamen gjin persoanen út dyn stambeam oerien, dus der binne gjin stambeamgegevens ferstjoerd.',
    treeDeclined: 'Do hast it ferstjoeren fan stambeamgegevens ôfbrutsen, dus dit antwurd brûkt dyn gegevens net.',
    settingTitle: 'Help-assistint',
    modeLabel: 'Lit de assistint sjen as',
    modes: { bubble: 'Sweevjende bel', panel: 'Finster yn de yndieling' },
    modeHelp:
      'De bel sit rjochtsûnder en iepenet as in lytse kaart. As finster sit de assistint tusken dyn oare finsters; iepenje him fanút it AI-menu.',
    screenshot: 'Skermôfbylding',
    captureFailed: 'De skermôfbylding is net slagge. Plak der sels ien mei Ctrl+V.',
    imagePreview: 'In skermôfbylding sjen litte foardat er ferstjoerd wurdt',
    imageWarning:
      'Dizze skermôfbylding giet mei sûnder foarbyld. Hy kin nammen en gegevens fan libbene persoanen sjen litte en wurdt net ôfskerme: besjoch him foardat do freechst.',
    off: 'De help-assistint wurket salang’t AI oan stiet foar dizze stambeam (Ynstellingen → AI).',
  },
})
