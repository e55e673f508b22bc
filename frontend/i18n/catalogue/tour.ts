import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    menu: 'Rondleiding',
    all: 'Volledige rondleiding',
    seen: 'gezien',
    label: 'Rondleiding',
    progress: '{n} van {total}',
    next: 'Volgende',
    prev: 'Vorige',
    skip: 'Overslaan',
    finish: 'Klaar',
    waitTitle: 'Open eerst een stamboom',
    waitBody: 'Maak een nieuwe stamboom of open er een. De rondleiding begint dan vanzelf.',
    waitCancel: 'Niet nu',
    parts: {
      welcome: {
        title: 'Welkom en indeling',
        intro: {
          title: 'Welkom bij Verdalin',
          body: 'Deze korte rondleiding laat de belangrijkste delen van het venster zien. Gebruik de pijltjestoetsen of de knoppen hieronder; Escape stopt de rondleiding.',
        },
        menu: {
          title: 'De menubalk',
          body: 'Alle opdrachten staan in deze menu’s: bestanden, bewerken, personen, de stamboom, weergave, vensters, extra en help.',
        },
        toolbar: {
          title: 'De werkbalk',
          body: 'Wat je het vaakst nodig hebt, staat hier: een nieuwe persoon, de familieleden van de huidige persoon, rapporten en de actieve branch.',
        },
        workspaces: {
          title: 'Werkruimten',
          body: 'Wissel tussen weergaven zoals invoeren, stamboom, tijdlijn, geschiedenis en kaart. Elke weergave houdt haar eigen indeling van panelen.',
        },
        search: {
          title: 'Zoeken en opdrachten',
          body: 'Vind een persoon, feit of bron, of voer een opdracht uit door de naam te typen. Met Ctrl+F kom je meteen in het zoekveld.',
        },
      },
      persons: {
        title: 'Personen invoeren',
        new: {
          title: 'Een persoon toevoegen',
          body: 'Met deze knop of Ctrl+N maak je een nieuwe persoon. Typ meteen de naam; opslaan gaat vanzelf.',
        },
        list: {
          title: 'De personenlijst',
          body: 'Alle personen van de stamboom. Filter, sorteer en kies kolommen; klik op een persoon om hem op de kaart te openen.',
        },
        card: {
          title: 'De persoonskaart',
          body: 'Alles over de gekozen persoon: namen, levensgebeurtenissen, feiten, notities en meer, in tabbladen.',
        },
      },
      family: {
        title: 'Familie en relaties',
        panel: { title: 'Het gezinspaneel', body: 'Ouders, partners en kinderen van de huidige persoon in één oogopslag.' },
        add: {
          title: 'Familieleden toevoegen',
          body: 'Voeg hier een ouder, partner of kind toe: nieuw, of gekozen uit de personen die al in de stamboom staan.',
        },
        navigate: {
          title: 'Door de familie lopen',
          body: 'Met deze knoppen ga je naar de vader, moeder, partner, een kind of een broer of zus van de huidige persoon.',
        },
      },
      facts: {
        title: 'Feiten, bronnen en media',
        facts: {
          title: 'Feiten',
          body: 'Op dit tabblad leg je gebeurtenissen en feiten van een persoon vast, met datum, plaats, bronnen en getuigen.',
        },
        marriage: {
          title: 'Huwelijk',
          body: 'Feiten van een relatie, zoals het huwelijk en de scheiding, staan op dit tabblad.',
        },
        sources: {
          title: 'Bronnen',
          body: 'Alle bronnen van de stamboom. Koppel een bron aan een feit om te laten zien waar een gegeven vandaan komt.',
        },
        media: { title: 'Media', body: 'Foto’s, scans en documenten. Koppel ze aan personen, feiten en bronnen.' },
      },
      tree: {
        title: 'Stamboom en tijdlijn',
        tree: {
          title: 'De stamboom',
          body: 'De kaart rond de huidige persoon. Sleep om te verschuiven, scrol om te zoomen en klik op een kaartje om naar die persoon te gaan.',
        },
        modes: {
          title: 'Soorten overzicht',
          body: 'Kies een kwartierstaat, nakomelingen, zandloper, waaier of vlinder.',
        },
        fields: {
          title: 'Velden op de kaartjes',
          body: 'Kies wat elk kaartje in de stamboom toont, met eigen sjablonen en regels.',
        },
        arrange: {
          title: 'De stamboom schikken',
          body: 'Sleep kaartjes naar een betere plek; de posities worden bij de stamboom bewaard.',
        },
        timeline: {
          title: 'De tijdlijn',
          body: 'Het leven van een persoon en zijn familie in de tijd, naast de gebeurtenissen uit die tijd.',
        },
      },
      search: {
        title: 'Zoeken en groepen',
        search: {
          title: 'Zoeken',
          body: 'Doorzoek de hele stamboom op namen, feiten, plaatsen en notities, en combineer voorwaarden.',
        },
        groups: {
          title: 'Groepen',
          body: 'Verzamel personen in groepen, bijvoorbeeld een tak van de familie of een onderzoeksvraag.',
        },
      },
      places: {
        title: 'Plaatsen en kaarten',
        places: {
          title: 'Het plaatsenbeheer',
          body: 'Alle plaatsen van de stamboom in hun indeling. Voeg dubbele plaatsen samen en vul coördinaten aan.',
        },
        map: { title: 'De kaart', body: 'De plaatsen van de stamboom en van de huidige persoon op een kaart.' },
        geocode: {
          title: 'Coördinaten zoeken',
          body: 'Zoek coördinaten op voor plaatsen die er nog geen hebben, offline of online.',
        },
        detail: {
          title: 'Een plaats bekijken',
          body: 'Klik op een plaats op de kaart om te zien welke personen en gebeurtenissen erbij horen.',
        },
      },
      reports: {
        title: 'Rapporten en export',
        reports: {
          title: 'Rapporten',
          body: 'Kies een rapport, zoals een kwartierstaat of een persoonsblad, en stel het in voordat je het afdrukt of opslaat.',
        },
        scene: {
          title: 'Voorbeeld',
          body: 'Je ziet het rapport zoals het wordt afgedrukt; verander een instelling en het voorbeeld volgt meteen.',
        },
        publish: {
          title: 'Publiceren',
          body: 'Publiceer en exporteer de stamboom of een deel ervan, bijvoorbeeld om hem met familie te delen.',
        },
      },
      gedcom: {
        title: 'GEDCOM-import',
        import: {
          title: 'Importeren',
          body: 'Via het menu Bestand haal je een GEDCOM-, Gramps- of GEDCOM X-bestand binnen.',
        },
        preview: {
          title: 'Eerst controleren',
          body: 'Voordat er iets verandert, zie je wat het bestand bevat en wat er wordt toegevoegd; eerst wordt een momentopname gemaakt.',
        },
        formats: {
          title: 'Formaten',
          body: 'Verdalin leest GEDCOM-, Gramps XML- en GEDCOM X-bestanden en vertelt je wat het niet kon overnemen.',
        },
        export: {
          title: 'Exporteren',
          body: 'Ook via het menu Bestand: sla de stamboom op als GEDCOM-bestand voor andere programma’s.',
        },
      },
      versions: {
        title: 'Versies en branches',
        history: {
          title: 'Geschiedenis',
          body: 'Elke wijziging wordt bewaard. Bekijk een eerdere stand of ga ernaar terug.',
        },
        snapshots: {
          title: 'Momentopnamen',
          body: 'Geef een moment een naam, dan kun je er later naar terug of ermee vergelijken.',
        },
        branches: {
          title: 'Branches',
          body: 'Probeer een hypothese uit in een branch; voeg hem samen met de hoofdlijn of gooi hem weg.',
        },
        shared: {
          title: 'Gedeelde branches',
          body: 'In een stamboom die aan een hub is gekoppeld, kun je een branch delen, zodat anderen meekijken of meewerken.',
        },
      },
      ai: {
        title: 'Hulp van AI',
        menu: {
          title: 'Het AI-menu',
          body: 'Hier staan de AI-functies: dubbelen beoordelen, notities omzetten naar velden, onderzoekstips, levensverhalen en transcriptie. Je ziet altijd eerst wat er wordt verstuurd.',
        },
        proposals: {
          title: 'AI-voorstellen',
          body: 'Wat de AI voorstelt, komt hier terecht. Er verandert niets in je stamboom tot je een voorstel accepteert.',
        },
      },
      settings: {
        title: 'Instellingen en persoonlijke voorkeuren',
        menu: {
          title: 'Het menu Weergave',
          body: 'Hier verander je de indeling, de zoom en de tekstgrootte, en open je de instellingen.',
        },
        window: {
          title: 'Instellingen',
          body: 'Kleuren, lettertypen, de persoonskaart, de werkbalk, sneltoetsen en meer.',
        },
        language: {
          title: 'Taal',
          body: 'Verdalin spreekt Nederlands, Engels en Fries. Een andere keuze werkt meteen.',
        },
        layout: {
          title: 'Indelingen',
          body: 'Kies een indeling voor invoeren, onderzoeken of presenteren, of houd je eigen indeling.',
        },
        docking: {
          title: 'Panelen schikken',
          body: 'Sleep een paneel aan zijn tab naar een andere plek, of naar een eigen venster.',
        },
      },
      help: {
        title: 'Help, updates en feedback',
        menu: {
          title: 'Het menu Help',
          body: 'Sneltoetsen, documentatie, deze rondleiding en informatie over Verdalin.',
        },
        feedback: {
          title: 'Feedback',
          body: 'Vertel wat er misging of wat je zou willen. Je ziet precies wat er wordt verstuurd.',
        },
        report: {
          title: 'Een probleem melden',
          body: 'Elke foutmelding heeft een knop Melden, die het formulier opent met de fout al ingevuld.',
        },
        whatsnew: { title: 'Wat is er nieuw', body: 'Bekijk wat er in elke versie is veranderd.' },
        updates: {
          title: 'Updates',
          body: 'Verdalin laat weten wanneer er een nieuwe versie is; jij bepaalt wanneer je hem installeert. Via Help kun je ook zelf zoeken.',
        },
      },
      hub: {
        title: 'Samenwerken via een hub',
        link: {
          title: 'Koppelen aan een hub',
          body: 'Bij Instellingen, Hub voeg je je Verdalin Hub toe en koppel je deze stamboom, zodat hij op meer computers gelijk blijft.',
        },
        status: {
          title: 'Synchronisatiestatus',
          body: 'Hier zie je of alles is gesynchroniseerd. Klik voor details.',
        },
        review: {
          title: 'Te beoordelen',
          body: 'Botst een wijziging met een wijziging op de hub, dan kies je hier welke waarde blijft.',
        },
        open: {
          title: 'Openen van een hub',
          body: 'Haal een stamboom van de hub naar deze computer, bijvoorbeeld op een tweede computer.',
        },
        share: {
          title: 'Delen',
          body: 'Deel de stamboom of een deel ervan met familie, om te lezen of te bewerken, desgewenst met een einddatum.',
        },
      },
    },
  },
  en: {
    menu: 'Tour',
    all: 'Complete tour',
    seen: 'seen',
    label: 'Tour',
    progress: '{n} of {total}',
    next: 'Next',
    prev: 'Previous',
    skip: 'Skip',
    finish: 'Done',
    waitTitle: 'Open a family tree first',
    waitBody: 'Create a new family tree or open one. The tour then starts by itself.',
    waitCancel: 'Not now',
    parts: {
      welcome: {
        title: 'Welcome and layout',
        intro: {
          title: 'Welcome to Verdalin',
          body: 'This short tour shows the main parts of the window. Use the arrow keys or the buttons below; Escape stops the tour.',
        },
        menu: {
          title: 'The menu bar',
          body: 'Every command lives in these menus: files, editing, persons, the tree, view, windows, tools and help.',
        },
        toolbar: {
          title: 'The toolbar',
          body: 'What you need most is here: a new person, the relatives of the current person, reports and the active branch.',
        },
        workspaces: {
          title: 'Workspaces',
          body: 'Switch between views such as entering data, tree, timeline, history and map. Each view keeps its own arrangement of panels.',
        },
        search: {
          title: 'Search and commands',
          body: 'Find a person, fact or source, or run a command by typing its name. Ctrl+F takes you straight to the search field.',
        },
      },
      persons: {
        title: 'Entering people',
        new: {
          title: 'Adding a person',
          body: 'Use this button or Ctrl+N to create a new person. Type the name right away; saving happens by itself.',
        },
        list: {
          title: 'The person list',
          body: 'All persons of the tree. Filter, sort and choose columns; click a person to open them on the card.',
        },
        card: {
          title: 'The person card',
          body: 'Everything about the chosen person: names, vital events, facts, notes and more, in tabs.',
        },
      },
      family: {
        title: 'Family and relationships',
        panel: { title: 'The family panel', body: 'Parents, partners and children of the current person at a glance.' },
        add: {
          title: 'Adding relatives',
          body: 'Add a parent, partner or child here: a new one, or one chosen from the persons already in the tree.',
        },
        navigate: {
          title: 'Moving through the family',
          body: 'These buttons take you to the father, mother, partner, a child or a sibling of the current person.',
        },
      },
      facts: {
        title: 'Facts, sources and media',
        facts: {
          title: 'Facts',
          body: 'On this tab you record the events and facts of a person, with date, place, sources and witnesses.',
        },
        marriage: {
          title: 'Marriage',
          body: 'The facts of a relationship, such as the marriage and the divorce, are on this tab.',
        },
        sources: {
          title: 'Sources',
          body: 'All sources of the tree. Link a source to a fact to show where a piece of data comes from.',
        },
        media: { title: 'Media', body: 'Photos, scans and documents. Link them to persons, facts and sources.' },
      },
      tree: {
        title: 'Tree and timeline',
        tree: {
          title: 'The family tree',
          body: 'The chart around the current person. Drag to move, scroll to zoom and click a card to go to that person.',
        },
        modes: {
          title: 'Kinds of chart',
          body: 'Choose a pedigree, descendants, hourglass, fan or butterfly chart.',
        },
        fields: {
          title: 'Fields on the cards',
          body: 'Choose what each card in the chart shows, with templates and rules of your own.',
        },
        arrange: {
          title: 'Arranging the chart',
          body: 'Drag cards to a better spot; their positions are kept with the tree.',
        },
        timeline: {
          title: 'The timeline',
          body: 'The life of a person and their family in time, beside the events of those days.',
        },
      },
      search: {
        title: 'Search and groups',
        search: {
          title: 'Searching',
          body: 'Search the whole tree for names, facts, places and notes, and combine conditions.',
        },
        groups: {
          title: 'Groups',
          body: 'Gather persons in groups, for example a branch of the family or a research question.',
        },
      },
      places: {
        title: 'Places and maps',
        places: {
          title: 'The place manager',
          body: 'All places of the tree in their hierarchy. Merge duplicate places and fill in coordinates.',
        },
        map: { title: 'The map', body: 'The places of the tree and of the current person on a map.' },
        geocode: {
          title: 'Finding coordinates',
          body: 'Look up coordinates for places that have none yet, offline or online.',
        },
        detail: {
          title: 'Looking at a place',
          body: 'Click a place on the map to see which persons and events belong to it.',
        },
      },
      reports: {
        title: 'Reports and export',
        reports: {
          title: 'Reports',
          body: 'Choose a report, such as an ancestor report or a person sheet, and set it up before you print or save it.',
        },
        scene: {
          title: 'Preview',
          body: 'You see the report as it will be printed; change a setting and the preview follows at once.',
        },
        publish: {
          title: 'Publishing',
          body: 'Publish and export the tree or part of it, for example to share it with family.',
        },
      },
      gedcom: {
        title: 'GEDCOM import',
        import: {
          title: 'Importing',
          body: 'Through the File menu you bring in a GEDCOM, Gramps or GEDCOM X file.',
        },
        preview: {
          title: 'Check first',
          body: 'Before anything changes you see what the file holds and what will be added; a snapshot is made first.',
        },
        formats: {
          title: 'Formats',
          body: 'Verdalin reads GEDCOM, Gramps XML and GEDCOM X files and tells you what it could not take over.',
        },
        export: {
          title: 'Exporting',
          body: 'Also through the File menu: save the tree as a GEDCOM file for other programs.',
        },
      },
      versions: {
        title: 'Versions and branches',
        history: {
          title: 'History',
          body: 'Every change is kept. Look at an earlier state or go back to it.',
        },
        snapshots: {
          title: 'Snapshots',
          body: 'Give a moment a name, so you can go back to it later or compare with it.',
        },
        branches: {
          title: 'Branches',
          body: 'Try out a hypothesis in a branch; merge it into the main line or throw it away.',
        },
        shared: {
          title: 'Shared branches',
          body: 'In a tree linked to a hub you can share a branch, so others can look along or work along.',
        },
      },
      ai: {
        title: 'AI help',
        menu: {
          title: 'The AI menu',
          body: 'The AI features live here: judging duplicates, turning notes into fields, research hints, life stories and transcription. You always see first what is sent.',
        },
        proposals: {
          title: 'AI proposals',
          body: 'What the AI suggests ends up here. Nothing in your tree changes until you accept a proposal.',
        },
      },
      settings: {
        title: 'Settings and personalization',
        menu: {
          title: 'The View menu',
          body: 'Here you change the layout, the zoom and the text size, and open the settings.',
        },
        window: {
          title: 'Settings',
          body: 'Colours, fonts, the person card, the toolbar, shortcuts and more.',
        },
        language: {
          title: 'Language',
          body: 'Verdalin speaks Dutch, English and West Frisian. A new choice takes effect at once.',
        },
        layout: {
          title: 'Layouts',
          body: 'Choose a layout for entering, researching or presenting, or keep your own.',
        },
        docking: {
          title: 'Arranging panels',
          body: 'Drag a panel by its tab to another place, or into a window of its own.',
        },
      },
      help: {
        title: 'Help, updates and feedback',
        menu: {
          title: 'The Help menu',
          body: 'Shortcuts, documentation, this tour and information about Verdalin.',
        },
        feedback: {
          title: 'Feedback',
          body: 'Tell us what went wrong or what you would like. You see exactly what is sent.',
        },
        report: {
          title: 'Reporting a problem',
          body: 'Every error message has a Report button that opens the form with the error already filled in.',
        },
        whatsnew: { title: "What's new", body: 'See what changed in each version.' },
        updates: {
          title: 'Updates',
          body: 'Verdalin tells you when a new version is available; you decide when to install it. You can also check yourself through Help.',
        },
      },
      hub: {
        title: 'Working together through a hub',
        link: {
          title: 'Linking to a hub',
          body: 'In Settings, Hub you add your Verdalin Hub and link this tree to it, so it stays the same on more computers.',
        },
        status: {
          title: 'Sync status',
          body: 'Here you see whether everything is synced. Click for details.',
        },
        review: {
          title: 'To review',
          body: 'When a change clashes with a change on the hub, you choose here which value stays.',
        },
        open: {
          title: 'Opening from a hub',
          body: 'Bring a tree from the hub to this computer, for example on a second computer.',
        },
        share: {
          title: 'Sharing',
          body: 'Share the tree or part of it with family, to read or to edit, with an end date if you like.',
        },
      },
    },
  },
  fy: {
    menu: 'Rûnlieding',
    all: 'Folsleine rûnlieding',
    seen: 'sjoen',
    label: 'Rûnlieding',
    progress: '{n} fan {total}',
    next: 'Folgjende',
    prev: 'Foarige',
    skip: 'Oerslaan',
    finish: 'Klear',
    waitTitle: 'Iepenje earst in stambeam',
    waitBody: 'Meitsje in nije stambeam of iepenje der ien. De rûnlieding begjint dan fansels.',
    waitCancel: 'No net',
    parts: {
      welcome: {
        title: 'Wolkom en yndieling',
        intro: {
          title: 'Wolkom by Verdalin',
          body: 'Dizze koarte rûnlieding lit de wichtichste dielen fan it finster sjen. Brûk de pylktoetsen of de knoppen hjirûnder; Escape stoppet de rûnlieding.',
        },
        menu: {
          title: 'De menubalke',
          body: 'Alle opdrachten steane yn dizze menu’s: bestannen, bewurkje, persoanen, de stambeam, werjefte, finsters, ekstra en help.',
        },
        toolbar: {
          title: 'De arkbalke',
          body: 'Wat do it meast nedich hast, stiet hjir: in nije persoan, de famyljeleden fan de hjoeddeistige persoan, rapporten en de aktive branch.',
        },
        workspaces: {
          title: 'Wurkromten',
          body: 'Wikselje tusken werjeften lykas ynfiere, stambeam, tiidline, skiednis en kaart. Elke werjefte hâldt har eigen yndieling fan panielen.',
        },
        search: {
          title: 'Sykje en opdrachten',
          body: 'Fyn in persoan, feit of boarne, of fier in opdracht út troch de namme te typen. Mei Ctrl+F komst daliks yn it sykfjild.',
        },
      },
      persons: {
        title: 'Persoanen ynfiere',
        new: {
          title: 'In persoan tafoegje',
          body: 'Mei dizze knop of Ctrl+N meitsje do in nije persoan. Typ daliks de namme; bewarjen giet fansels.',
        },
        list: {
          title: 'De persoanelist',
          body: 'Alle persoanen fan de stambeam. Filterje, sortearje en kies kolommen; klik op in persoan om him op de kaart te iepenjen.',
        },
        card: {
          title: 'De persoanskaart',
          body: 'Alles oer de keazen persoan: nammen, libbensbarrens, feiten, notysjes en mear, yn ljepblêden.',
        },
      },
      family: {
        title: 'Famylje en relaasjes',
        panel: { title: 'It húshâldingspaniel', body: 'Âlden, partners en bern fan de hjoeddeistige persoan yn ien eachopslach.' },
        add: {
          title: 'Famyljeleden tafoegje',
          body: 'Foegje hjir in âlder, partner of bern ta: nij, of keazen út de persoanen dy’t al yn de stambeam steane.',
        },
        navigate: {
          title: 'Troch de famylje rinne',
          body: 'Mei dizze knoppen gean do nei de heit, mem, partner, in bern of in broer of suster fan de hjoeddeistige persoan.',
        },
      },
      facts: {
        title: 'Feiten, boarnen en media',
        facts: {
          title: 'Feiten',
          body: 'Op dit ljepblêd lizzest do barrens en feiten fan in persoan fêst, mei datum, plak, boarnen en tsjûgen.',
        },
        marriage: {
          title: 'Houlik',
          body: 'Feiten fan in relaasje, lykas it houlik en de skieding, steane op dit ljepblêd.',
        },
        sources: {
          title: 'Boarnen',
          body: 'Alle boarnen fan de stambeam. Keppelje in boarne oan in feit om sjen te litten wêr’t in gegeven weikomt.',
        },
        media: { title: 'Media', body: 'Foto’s, scans en dokuminten. Keppelje se oan persoanen, feiten en boarnen.' },
      },
      tree: {
        title: 'Stambeam en tiidline',
        tree: {
          title: 'De stambeam',
          body: 'De kaart om de hjoeddeistige persoan hinne. Sleep om te ferskowen, skow om te zoomen en klik op in kaartsje om nei dy persoan te gean.',
        },
        modes: {
          title: 'Soarten oersjoch',
          body: 'Kies in kwartierstaat, neikommelingen, sânloper, waaier of flinter.',
        },
        fields: {
          title: 'Fjilden op de kaartsjes',
          body: 'Kies wat elk kaartsje yn de stambeam sjen lit, mei eigen sjabloanen en regels.',
        },
        arrange: {
          title: 'De stambeam skikke',
          body: 'Sleep kaartsjes nei in better plak; de posysjes wurde by de stambeam bewarre.',
        },
        timeline: {
          title: 'De tiidline',
          body: 'It libben fan in persoan en syn famylje yn de tiid, neist de barrens út dy tiid.',
        },
      },
      search: {
        title: 'Sykje en groepen',
        search: {
          title: 'Sykje',
          body: 'Trochsykje de hiele stambeam op nammen, feiten, plakken en notysjes, en kombinearje betingsten.',
        },
        groups: {
          title: 'Groepen',
          body: 'Sammelje persoanen yn groepen, bygelyks in tûke fan de famylje of in ûndersyksfraach.',
        },
      },
      places: {
        title: 'Plakken en kaarten',
        places: {
          title: 'It plakkebehear',
          body: 'Alle plakken fan de stambeam yn harren yndieling. Foegje dûbele plakken gear en folje koördinaten oan.',
        },
        map: { title: 'De kaart', body: 'De plakken fan de stambeam en fan de hjoeddeistige persoan op in kaart.' },
        geocode: {
          title: 'Koördinaten sykje',
          body: 'Sykje koördinaten op foar plakken dy’t der noch gjin hawwe, offline of online.',
        },
        detail: {
          title: 'In plak besjen',
          body: 'Klik op in plak op de kaart om te sjen hokker persoanen en barrens derby hearre.',
        },
      },
      reports: {
        title: 'Rapporten en eksport',
        reports: {
          title: 'Rapporten',
          body: 'Kies in rapport, lykas in kwartierstaat of in persoansblêd, en stel it yn foardat do it ôfdrukst of bewarrest.',
        },
        scene: {
          title: 'Foarbyld',
          body: 'Do sjochst it rapport sa’t it ôfdrukt wurdt; feroarje in ynstelling en it foarbyld folget daliks.',
        },
        publish: {
          title: 'Publisearje',
          body: 'Publisearje en eksportearje de stambeam of in diel dêrfan, bygelyks om him mei famylje te dielen.',
        },
      },
      gedcom: {
        title: 'GEDCOM-ymport',
        import: {
          title: 'Ymportearje',
          body: 'Fia it menu Bestân helje do in GEDCOM-, Gramps- of GEDCOM X-bestân binnen.',
        },
        preview: {
          title: 'Earst kontrolearje',
          body: 'Foardat der wat feroaret, sjochst do wat it bestân befettet en wat der tafoege wurdt; earst wurdt in momintopname makke.',
        },
        formats: {
          title: 'Formaten',
          body: 'Verdalin lêst GEDCOM-, Gramps XML- en GEDCOM X-bestannen en fertelt dy wat it net oernimme koe.',
        },
        export: {
          title: 'Eksportearje',
          body: 'Ek fia it menu Bestân: bewarje de stambeam as GEDCOM-bestân foar oare programma’s.',
        },
      },
      versions: {
        title: 'Ferzjes en branches',
        history: {
          title: 'Skiednis',
          body: 'Elke wiziging wurdt bewarre. Besjoch in eardere stân of gean der nei werom.',
        },
        snapshots: {
          title: 'Momintopnamen',
          body: 'Jou in momint in namme, dan kinst der letter nei werom of der mei ferlykje.',
        },
        branches: {
          title: 'Branches',
          body: 'Probearje in hypoteze út yn in branch; foegje him gear mei de haadline of smyt him fuort.',
        },
        shared: {
          title: 'Dielde branches',
          body: 'Yn in stambeam dy’t oan in hub keppele is, kinst do in branch diele, sadat oaren meisjen of meiwurkje.',
        },
      },
      ai: {
        title: 'Help fan AI',
        menu: {
          title: 'It AI-menu',
          body: 'Hjir steane de AI-funksjes: dûbelen beoardielje, notysjes omsette nei fjilden, ûndersykstips, libbensferhalen en transkripsje. Do sjochst altyd earst wat der ferstjoerd wurdt.',
        },
        proposals: {
          title: 'AI-foarstellen',
          body: 'Wat de AI foarstelt, komt hjir telâne. Der feroaret neat yn dyn stambeam oant do in foarstel oannimst.',
        },
      },
      settings: {
        title: 'Ynstellingen en persoanlike foarkar',
        menu: {
          title: 'It menu Werjefte',
          body: 'Hjir feroarest do de yndieling, de zoom en de tekstgrutte, en iepenest do de ynstellingen.',
        },
        window: {
          title: 'Ynstellingen',
          body: 'Kleuren, lettertypen, de persoanskaart, de arkbalke, fluchtoetsen en mear.',
        },
        language: {
          title: 'Taal',
          body: 'Verdalin praat Nederlânsk, Ingelsk en Frysk. In oare kar wurket daliks.',
        },
        layout: {
          title: 'Yndielingen',
          body: 'Kies in yndieling foar ynfieren, ûndersykjen of presintearjen, of hâld dyn eigen yndieling.',
        },
        docking: {
          title: 'Panielen skikke',
          body: 'Sleep in paniel oan syn ljepper nei in oar plak, of nei in eigen finster.',
        },
      },
      help: {
        title: 'Help, fernijingen en feedback',
        menu: {
          title: 'It menu Help',
          body: 'Fluchtoetsen, dokumintaasje, dizze rûnlieding en ynformaasje oer Verdalin.',
        },
        feedback: {
          title: 'Feedback',
          body: 'Fertel wat der mis gie of wat do graach wolst. Do sjochst krekt wat der ferstjoerd wurdt.',
        },
        report: {
          title: 'In probleem melde',
          body: 'Elke flatermelding hat in knop Melde, dy’t it formulier iepenet mei de flater al ynfolle.',
        },
        whatsnew: { title: 'Wat is der nij', body: 'Besjoch wat der yn elke ferzje feroare is.' },
        updates: {
          title: 'Fernijingen',
          body: 'Verdalin lit witte wannear’t der in nije ferzje is; do bepaalst wannear’t do him ynstallearrest. Fia Help kinst ek sels sykje.',
        },
      },
      hub: {
        title: 'Gearwurkje fia in hub',
        link: {
          title: 'Keppelje oan in hub',
          body: 'By Ynstellingen, Hub foegest do dyn Verdalin Hub ta en keppelest dizze stambeam, sadat er op mear kompjûters gelyk bliuwt.',
        },
        status: {
          title: 'Syngronisaasjestatus',
          body: 'Hjir sjochst do oft alles syngronisearre is. Klik foar details.',
        },
        review: {
          title: 'Te beoardieljen',
          body: 'Botst in wiziging mei in wiziging op de hub, dan kiest do hjir hokker wearde bliuwt.',
        },
        open: {
          title: 'Iepenje fan in hub',
          body: 'Helje in stambeam fan de hub nei dizze kompjûter, bygelyks op in twadde kompjûter.',
        },
        share: {
          title: 'Diele',
          body: 'Diel de stambeam of in diel dêrfan mei famylje, om te lêzen of te bewurkjen, as do wolst mei in eindatum.',
        },
      },
    },
  },
})
