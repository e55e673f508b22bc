// Names of the divisions of the home countries, for the GeoNames codes the city list
// carries: the Dutch provinces by their admin1 code, the Belgian regions by theirs and
// the Belgian provinces by the arrondissement (the first two digits of the NIS code).
// The names are the Dutch ones the place matching knows as regions.

const dutchProvinces = {
  '01': 'Drenthe',
  '02': 'Friesland',
  '03': 'Gelderland',
  '04': 'Groningen',
  '05': 'Limburg',
  '06': 'Noord-Brabant',
  '07': 'Noord-Holland',
  '09': 'Utrecht',
  '10': 'Zeeland',
  '11': 'Zuid-Holland',
  '15': 'Overijssel',
  '16': 'Flevoland',
}

const belgianRegions = { BRU: 'Brussels Hoofdstedelijk Gewest', VLG: 'Vlaanderen', WAL: 'Wallonië' }

/** Brussels (21) lies in no province; Brabant's arrondissements are split by language. */
function belgianProvince(arrondissement) {
  if (arrondissement === '23' || arrondissement === '24') return 'Vlaams-Brabant'
  if (arrondissement === '25') return 'Waals-Brabant'
  const byFirstDigit = {
    1: 'Antwerpen',
    3: 'West-Vlaanderen',
    4: 'Oost-Vlaanderen',
    5: 'Henegouwen',
    6: 'Luik',
    7: 'Limburg',
    8: 'Luxemburg',
    9: 'Namen',
  }
  return byFirstDigit[arrondissement?.[0]] ?? null
}

/** {admin1, admin2} of a city of the list: names for NL and BE, nothing elsewhere. */
export function divisionsOf(city) {
  if (city.country === 'NL') return { admin1: dutchProvinces[city.adminCode] ?? null, admin2: null }
  if (city.country === 'BE')
    return { admin1: belgianRegions[city.adminCode] ?? null, admin2: belgianProvince(city.muni) }
  return { admin1: null, admin2: null }
}
