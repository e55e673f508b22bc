// The built-in list of historical events that lie beneath a life on the timeline and
// give the AI life story its background. Titles and descriptions are Dutch in every
// interface language.

export const historicalCategories = ['war', 'epidemic', 'disaster', 'royalty', 'politics', 'local', 'economy', 'religion'] as const

export type HistoricalCategory = (typeof historicalCategories)[number]

export interface HistoricalEvent {
  id: string
  title: string
  description: string
  from: number
  /** Absent for a one-year event. */
  to?: number
  category: HistoricalCategory
  /** Absent or empty: the event applies everywhere. */
  region?: readonly string[]
}

const event = (
  id: string,
  title: string,
  from: number,
  to: number | null,
  category: HistoricalCategory,
  description: string,
  region?: readonly string[],
): HistoricalEvent => Object.freeze({ id, title, description, from, ...(to === null ? {} : { to }), category, ...(region ? { region } : {}) })

export const historicalEvents: readonly HistoricalEvent[] = Object.freeze([
  event('tachtigjarige-oorlog', 'Tachtigjarige Oorlog', 1568, 1648, 'war', 'Opstand van de Nederlanden tegen de Spaanse koning.'),
  event('peace-munster', 'Vrede van Münster', 1648, null, 'politics', 'Spanje erkent de Republiek der Zeven Verenigde Nederlanden.'),
  event('rampjaar', 'Rampjaar', 1672, null, 'war', 'De Republiek wordt tegelijk aangevallen door Frankrijk, Engeland, Münster en Keulen.'),
  event('kerstvloed-1717', 'Kerstvloed', 1717, null, 'disaster', 'Stormvloed in de nacht van 24 op 25 december; duizenden doden langs de Noordzeekust.', [
    'Groningen',
    'Friesland',
    'Zeeland',
    'Zuid-Holland',
    'Noord-Holland',
  ]),
  event('batavische-republiek', 'Bataafse Republiek', 1795, 1806, 'politics', 'Na de Franse inval wordt de Republiek een eenheidsstaat naar Frans voorbeeld.'),
  event('franse-tijd', 'Franse tijd', 1806, 1813, 'politics', 'Eerst het Koninkrijk Holland, daarna inlijving bij het Franse keizerrijk.'),
  event('burgerlijke-stand', 'Burgerlijke Stand', 1811, null, 'politics', 'Verplichte registratie van geboorte, huwelijk en overlijden onder het Franse bewind.'),
  event('koninkrijk-1815', 'Koninkrijk der Nederlanden', 1815, null, 'royalty', 'Willem I wordt koning van het Verenigd Koninkrijk der Nederlanden.'),
  event('waterloo', 'Slag bij Waterloo', 1815, null, 'war', 'Napoleon wordt definitief verslagen.', ['Brabant', 'Vlaanderen', 'Wallonië']),
  event('belgische-opstand', 'Belgische Revolutie', 1830, 1831, 'war', 'De zuidelijke provincies scheiden zich af en vormen België.'),
  event('tiendaagse-veldtocht', 'Tiendaagse Veldtocht', 1831, null, 'war', 'Veldtocht van het Nederlandse leger tegen de Belgische opstand.'),
  event('cholera-1832', 'Choleraepidemie', 1832, 1833, 'epidemic', 'Eerste grote cholera-uitbraak in de Nederlanden.'),
  event('verdrag-londen', 'Scheiding Nederland en België', 1839, null, 'politics', 'Met het Verdrag van Londen erkent Nederland België.'),
  event('eerste-spoorlijn', 'Eerste spoorlijn', 1839, null, 'economy', 'De eerste trein rijdt tussen Amsterdam en Haarlem.'),
  event('aardappelziekte', 'Aardappelziekte en hongersnood', 1845, 1847, 'economy', 'Mislukte aardappeloogsten brengen honger en hoge prijzen.'),
  event('cholera-1849', 'Choleraepidemie', 1848, 1849, 'epidemic', 'Nieuwe cholera-uitbraak met duizenden doden.'),
  event('grondwet-1848', 'Grondwet van 1848', 1848, null, 'politics', 'Thorbecke legt de parlementaire democratie vast.'),
  event('cholera-1866', 'Choleraepidemie', 1866, 1867, 'epidemic', 'De zwaarste cholera-uitbraak van de eeuw.'),
  event('kinderwetje', 'Kinderwetje van Van Houten', 1874, null, 'politics', 'Verbod op fabrieksarbeid door kinderen onder de twaalf jaar.'),
  event('inhuldiging-1898', 'Inhuldiging van koningin Wilhelmina', 1898, null, 'royalty', 'Wilhelmina wordt op achttienjarige leeftijd ingehuldigd.'),
  event('leerplichtwet', 'Leerplichtwet', 1901, null, 'politics', 'Kinderen van zes tot twaalf jaar moeten naar school.'),
  event('mobilisatie-1914', 'Mobilisatie', 1914, null, 'war', 'Het Nederlandse leger wordt gemobiliseerd om de neutraliteit te bewaken.'),
  event('eerste-wereldoorlog', 'Eerste Wereldoorlog', 1914, 1918, 'war', 'Nederland blijft neutraal; België wordt grotendeels bezet.'),
  event('watersnood-1916', 'Zuiderzeewatersnood', 1916, null, 'disaster', 'Dijkdoorbraken langs de Zuiderzee zetten grote gebieden onder water.', [
    'Noord-Holland',
    'Utrecht',
    'Overijssel',
    'Friesland',
    'Gelderland',
    'Flevoland',
  ]),
  event('algemeen-kiesrecht', 'Algemeen kiesrecht', 1917, 1919, 'politics', 'Eerst voor mannen, twee jaar later ook voor vrouwen.'),
  event('spaanse-griep', 'Spaanse griep', 1918, 1919, 'epidemic', 'Wereldwijde griepepidemie met tienduizenden doden in Nederland.'),
  event('beurskrach', 'Beurskrach en crisis', 1929, 1939, 'economy', 'Na de beurskrach volgen jaren van werkloosheid en armoede.'),
  event('afsluitdijk', 'Afsluitdijk', 1932, null, 'economy', 'De Zuiderzee wordt afgesloten en wordt het IJsselmeer.', ['Noord-Holland', 'Friesland']),
  event('tweede-wereldoorlog', 'Tweede Wereldoorlog en bezetting', 1940, 1945, 'war', 'Nederland en België worden door Duitsland bezet.'),
  event('bombardement-rotterdam', 'Bombardement van Rotterdam', 1940, null, 'war', 'Het centrum van Rotterdam wordt op 14 mei verwoest.', ['Zuid-Holland']),
  event('hongerwinter', 'Hongerwinter', 1944, 1945, 'war', 'Voedseltekort in het bezette westen van het land.', ['Noord-Holland', 'Zuid-Holland', 'Utrecht']),
  event('bevrijding', 'Bevrijding', 1944, 1945, 'war', 'De geallieerden bevrijden België en Nederland.'),
  event('indonesie', 'Onafhankelijkheid Indonesië', 1945, 1949, 'politics', 'Indonesië roept de onafhankelijkheid uit; Nederland erkent die in 1949.'),
  event('watersnood-1953', 'Watersnoodramp', 1953, null, 'disaster', 'Stormvloed in de nacht van 31 januari op 1 februari 1953; ruim 1800 doden.', [
    'Zeeland',
    'Zuid-Holland',
    'Noord-Brabant',
  ]),
  event('deltawerken', 'Deltawerken', 1954, 1997, 'economy', 'Bouw van dammen en keringen in de zuidwestelijke delta.', ['Zeeland', 'Zuid-Holland']),
  event('verdrag-rome', 'Verdrag van Rome', 1957, null, 'politics', 'Oprichting van de Europese Economische Gemeenschap.'),
  event('aardgas', 'Aardgas in Groningen', 1959, 1963, 'economy', 'Het Groningenveld wordt gevonden en in gebruik genomen.', ['Groningen']),
  event('inhuldiging-1980', 'Inhuldiging van koningin Beatrix', 1980, null, 'royalty', 'Beatrix volgt haar moeder Juliana op.'),
  event('inhuldiging-2013', 'Inhuldiging van koning Willem-Alexander', 2013, null, 'royalty', 'Willem-Alexander volgt zijn moeder Beatrix op.'),
  event('coronapandemie', 'Coronapandemie', 2020, 2022, 'epidemic', 'Covid-19: lockdowns en maatregelen in Nederland en België.'),
])

/** The events overlapping the years `from` to `to` that apply everywhere or in one of `regions` (any letter case); by start year, then title. */
export function historicalEventsInRange(
  events: readonly HistoricalEvent[],
  from: number,
  to: number,
  regions: readonly string[] = [],
): HistoricalEvent[] {
  const wanted = new Set(regions.map((region) => region.toLowerCase()))
  return events
    .filter((item) => item.from <= to && (item.to ?? item.from) >= from)
    .filter((item) => !item.region?.length || item.region.some((region) => wanted.has(region.toLowerCase())))
    .sort((a, b) => a.from - b.from || a.title.localeCompare(b.title))
}

/** The person's ages at the start and end of an event; null when the event ended before the birth or began after the death. */
export function historicalEventOffsets(
  birthYear: number,
  deathYear: number | null,
  event: Pick<HistoricalEvent, 'from' | 'to'>,
): { atStart: number; atEnd: number } | null {
  const end = event.to ?? event.from
  if (end < birthYear || (deathYear !== null && event.from > deathYear)) return null
  return { atStart: Math.max(0, event.from - birthYear), atEnd: end - birthYear }
}
