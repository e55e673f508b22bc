import { defineNamespace } from '../../namespace'

// The hover titles of the online archive search.
export default defineNamespace({
  nl: {
    archiveDialog: {
      name: 'Typ de naam waarop je in de archieven zoekt; de eigen naam van de persoon staat al ingevuld.',
      from: 'Het vroegste jaar waarin gezocht wordt; laat leeg voor geen grens.',
      to: 'Het laatste jaar waarin gezocht wordt; laat leeg voor geen grens.',
      place: 'Typ een plaats om de resultaten te beperken; laat leeg om overal te zoeken.',
      search: 'Zoekt bij Open Archieven naar akten op deze naam; pas nu wordt er iets via internet verstuurd.',
      wiewaswie: 'Opent WieWasWie met deze zoekopdracht in je browser.',
      partAccept: 'Neemt dit onderdeel over in de gegevens van deze persoon; Ctrl+Z draait het terug.',
      partReject: 'Laat dit onderdeel vallen; er verandert niets aan de persoon.',
      take: 'Haalt de volledige akte op en zet hem klaar als voorstel om als bron te gebruiken; je neemt deel voor deel over.',
      openRecord: 'Opent deze akte op de website van het archief in je browser.',
      more: 'Haalt de volgende resultaten op bij het archief en zet ze onder de huidige.',
    },
  },
  en: {
    archiveDialog: {
      name: "Type the name to search for in the archives; the person's own name is filled in.",
      from: 'The earliest year to search in; leave empty for no limit.',
      to: 'The latest year to search in; leave empty for no limit.',
      place: 'Type a place to narrow the results; leave empty to search everywhere.',
      search: 'Searches Open Archives for records on this name; only now is anything sent over the internet.',
      wiewaswie: 'Opens WieWasWie with this search in your browser.',
      partAccept: "Adopts this part into this person's data; Ctrl+Z undoes it.",
      partReject: 'Drops this part; nothing changes on the person.',
      take: 'Fetches the full record and prepares it as a proposal to use as a source; you accept part by part.',
      openRecord: "Opens this record on the archive's website in your browser.",
      more: 'Fetches the next results from the archive and adds them below the current ones.',
    },
  },
  fy: {
    archiveDialog: {
      name: 'Typ de namme dêr’t do yn de argiven op sikest; de eigen namme fan de persoan stiet al ynfolle.',
      from: 'It ierste jier dêr’t yn socht wurdt; lit leech foar gjin grins.',
      to: 'It lêste jier dêr’t yn socht wurdt; lit leech foar gjin grins.',
      place: 'Typ in plak om de resultaten te beheinen; lit leech om oeral te sykjen.',
      search: 'Siket by Open Archieven nei akten op dizze namme; pas no wurdt der wat fia it ynternet ferstjoerd.',
      wiewaswie: 'Iepenet WieWasWie mei dizze sykopdracht yn dyn browser.',
      partAccept: 'Nimt dit ûnderdiel oer yn de gegevens fan dizze persoan; Ctrl+Z makket it ûngedien.',
      partReject: 'Lit dit ûnderdiel falle; der feroaret neat oan de persoan.',
      take: 'Hellet de folsleine akte op en set him klear as foarstel om as boarne te brûken; do nimst part foar part oer.',
      openRecord: 'Iepenet dizze akte op de webside fan it argyf yn dyn browser.',
      more: 'Hellet de folgjende resultaten op by it argyf en set se ûnder de hjoeddeistige.',
    },
  },
})
