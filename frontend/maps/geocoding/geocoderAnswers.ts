// Reads the answers of the two geocoders into candidates, passing over whatever cannot
// be a place on the map.
import { isValidCoordinate } from '../matching/coordinates'
import { GeocodeError } from './geocodeError'

export type GeocodeProvider = 'nominatim' | 'pdok'

export interface GeocodeCandidate {
  label: string
  latitude: number
  longitude: number
  precision: string | null
}

const maxLabel = 200
const maxPrecision = 40

const pdokPrecision: Readonly<Record<string, string>> = {
  woonplaats: 'locality',
  gemeente: 'municipality',
  provincie: 'province',
  weg: 'street',
  adres: 'address',
  postcode: 'postcode',
}

const pdokPoint = /^POINT\(\s*(-?[\d.]+)\s+(-?[\d.]+)\s*\)$/

export function cleanPrecision(value: unknown): string | null {
  if (typeof value !== 'string') return null
  const cleaned = value.toLowerCase().replace(/[^a-z0-9_ -]/g, '')
  return cleaned === '' ? null : cleaned.slice(0, maxPrecision)
}

export function makeCandidate(label: unknown, latitude: number, longitude: number, precision: string | null): GeocodeCandidate | null {
  if (typeof label !== 'string' || label === '' || !isValidCoordinate(latitude, longitude)) return null
  return { label: label.slice(0, maxLabel), latitude, longitude, precision }
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)

function pdokCandidates(answer: unknown): (GeocodeCandidate | null)[] {
  const docs = isObject(answer) && isObject(answer.response) ? answer.response.docs : undefined
  if (!Array.isArray(docs)) throw new GeocodeError('parse', 'unexpected PDOK answer')
  return docs.map((doc) => {
    if (!isObject(doc) || typeof doc.centroide_ll !== 'string') return null
    const point = pdokPoint.exec(doc.centroide_ll)
    if (!point) return null
    const type = typeof doc.type === 'string' ? doc.type.toLowerCase() : null
    const precision = (type !== null ? pdokPrecision[type] : undefined) ?? cleanPrecision(doc.type)
    return makeCandidate(doc.weergavenaam, Number(point[2]), Number(point[1]), precision)
  })
}

function nominatimCandidates(answer: unknown): (GeocodeCandidate | null)[] {
  if (!Array.isArray(answer)) throw new GeocodeError('parse', 'unexpected Nominatim answer')
  return answer.map((item) => {
    if (!isObject(item)) return null
    const precision = cleanPrecision(item.addresstype !== undefined ? item.addresstype : item.type)
    // Nominatim writes the numbers as texts.
    const number = (value: unknown) => (typeof value === 'number' || typeof value === 'string' ? Number(value) : Number.NaN)
    return makeCandidate(item.display_name, number(item.lat), number(item.lon), precision)
  })
}

export function parseGeocoderAnswer(provider: GeocodeProvider, body: string): GeocodeCandidate[] {
  let answer: unknown
  try {
    answer = JSON.parse(body)
  } catch {
    throw new GeocodeError('parse', 'the answer is not JSON')
  }
  const candidates = provider === 'pdok' ? pdokCandidates(answer) : nominatimCandidates(answer)
  return candidates.filter((candidate): candidate is GeocodeCandidate => candidate !== null)
}
