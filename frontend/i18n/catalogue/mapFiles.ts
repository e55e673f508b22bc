import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    satellite: 'Satellietbeeld',
    satelliteSharp:
      'Ingebouwd: de hele wereld scherp tot op een land of regio, Europa tot op een provincie. Werkt zonder internet.',
    satelliteBasic: 'Ingebouwd: een eenvoudig satellietbeeld. De scherpere versie ontbreekt in deze installatie.',
    detail: 'Detailkaarten',
    detailHelp:
      'Wil je verder inzoomen, tot op dorpen en straten? Download de kaart van een gebied. Dat doe je één keer; daarna werkt de kaart ook zonder internet. Zonder detailkaart wordt de kaart wazig zodra je dichter inzoomt dan een provincie.',
    noPacks: 'Er zijn nog geen detailkaarten beschikbaar.',
    download: 'Downloaden',
    update: 'Bijwerken',
    cancel: 'Stoppen',
    installed: 'Geïnstalleerd',
    remove: 'Verwijderen',
    failed: 'Mislukt: {error}',
    used: 'In gebruik op deze computer: {size}',
    own: 'Je eigen kaartbestand',
    ownHelp:
      'Heb je een kaart als PMTiles-bestand (een vectorkaart in het Protomaps-formaat)? Voeg hem hier toe; hij werkt dan als een detailkaart.',
    unreadable: 'Kan niet worden gelezen (geen vectorkaart?)',
    choose: 'Bestand kiezen…',
    source:
      'Detailkaarten komen van de kaartendienst van Verdalin; alleen het gekozen gebied wordt opgehaald. Kaartgegevens © OpenStreetMap-bijdragers (ODbL) via Protomaps; satellietbeeld NASA Blue Marble (publiek domein).',
    packs: {
      nl: 'Nederland',
      'be-lu': 'België en Luxemburg',
      de: 'Duitsland',
      fr: 'Frankrijk',
      'gb-ie': 'Verenigd Koninkrijk en Ierland',
      dk: 'Denemarken',
      id: 'Indonesië',
      sr: 'Suriname',
    },
    online: 'Online kaart',
    onlineUse: 'Online kaart (OpenFreeMap)',
    onlineHelp:
      'Toont straten en plaatsnamen overal ter wereld als je online bent. Alleen de kaarttegels van het gebied waar je naar kijkt worden opgehaald, nooit gegevens uit je stamboom. Tegels die je hebt gezien worden onthouden. Gedownloade detailkaarten blijven offline werken en gaan voor.',
  },
  en: {
    satellite: 'Satellite image',
    satelliteSharp:
      'Built in: the whole world sharp down to a country or region, Europe down to a province. Works without internet.',
    satelliteBasic: 'Built in: a simple satellite image. The sharper version is missing from this installation.',
    detail: 'Detail maps',
    detailHelp:
      'Want to zoom in further, down to villages and streets? Download the map of an area. You do this once; after that the map works without internet too. Without a detail map the map gets blurry once you zoom in closer than a province.',
    noPacks: 'No detail maps are available yet.',
    download: 'Download',
    update: 'Update',
    cancel: 'Stop',
    installed: 'Installed',
    remove: 'Remove',
    failed: 'Failed: {error}',
    used: 'In use on this computer: {size}',
    own: 'Your own map file',
    ownHelp:
      'Do you have a map as a PMTiles file (a vector map in the Protomaps format)? Add it here; it then works like a detail map.',
    unreadable: 'Cannot be read (not a vector map?)',
    choose: 'Choose file…',
    source:
      'Detail maps come from the Verdalin map service; only the area you choose is fetched. Map data © OpenStreetMap contributors (ODbL) via Protomaps; satellite image NASA Blue Marble (public domain).',
    packs: {
      nl: 'Netherlands',
      'be-lu': 'Belgium and Luxembourg',
      de: 'Germany',
      fr: 'France',
      'gb-ie': 'United Kingdom and Ireland',
      dk: 'Denmark',
      id: 'Indonesia',
      sr: 'Suriname',
    },
    online: 'Online map',
    onlineUse: 'Online map (OpenFreeMap)',
    onlineHelp:
      'Shows streets and place names anywhere in the world when you are online. Only the map tiles of the area you look at are fetched, never any data from your tree. Tiles you have seen are remembered. Downloaded detail maps keep working offline and take precedence.',
  },
  fy: {
    satellite: 'Satellytbyld',
    satelliteSharp:
      'Ynboud: de hiele wrâld skerp oant op in lân of regio, Europa oant op in provinsje. Wurket sûnder ynternet.',
    satelliteBasic: 'Ynboud: in ienfâldich satellytbyld. De skerpere ferzje ûntbrekt yn dizze ynstallaasje.',
    detail: 'Detailkaarten',
    detailHelp:
      "Wolst fierder ynzoome, oant op doarpen en strjitten? Download de kaart fan in gebiet. Dat dochst ien kear; dêrnei wurket de kaart ek sûnder ynternet. Sûnder detailkaart wurdt de kaart wazich sadree'tst tichter ynzoomst as in provinsje.",
    noPacks: 'Der binne noch gjin detailkaarten beskikber.',
    download: 'Downloade',
    update: 'Bywurkje',
    cancel: 'Stopje',
    installed: 'Ynstallearre',
    remove: 'Fuortsmite',
    failed: 'Mislearre: {error}',
    used: 'Yn gebrûk op dizze kompjûter: {size}',
    own: 'Dyn eigen kaarttriem',
    ownHelp:
      'Hasto in kaart as PMTiles-triem (in fektorkaart yn it Protomaps-formaat)? Foegje him hjir ta; hy wurket dan as in detailkaart.',
    unreadable: 'Kin net lêzen wurde (gjin fektorkaart?)',
    choose: 'Triem kieze…',
    source:
      'Detailkaarten komme fan de kaarttsjinst fan Verdalin; allinne it keazen gebiet wurdt ophelle. Kaartgegevens © OpenStreetMap-bydragers (ODbL) fia Protomaps; satellytbyld NASA Blue Marble (publyk domein).',
    packs: {
      nl: 'Nederlân',
      'be-lu': 'Belgje en Lúksemboarch',
      de: 'Dútslân',
      fr: 'Frankryk',
      'gb-ie': 'Feriene Keninkryk en Ierlân',
      dk: 'Denemarken',
      id: 'Yndoneezje',
      sr: 'Suriname',
    },
    online: 'Online kaart',
    onlineUse: 'Online kaart (OpenFreeMap)',
    onlineHelp:
      "Lit strjitten en plaknammen oeral yn de wrâld sjen as do online bist. Allinne de kaarttegels fan it gebiet dêr't do nei sjochst wurde ophelle, nea gegevens út dyn stambeam. Tegels dy't do sjoen hast wurde ûnthâlden. Downloade detailkaarten bliuwe offline wurkjen en geane foar.",
  },
})
