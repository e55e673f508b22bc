// Which of a name's gazetteer candidates a place means, judged by the regions its
// context names.
import type { GazetteerCandidate } from './gazetteerClient'
import { normalizePlaceName } from './placeNames'
import { regionCodes } from './regionAliases'

export type MatchStatus = 'exact' | 'ambiguous' | 'none'

const homeCountries = new Set(['NL', 'BE'])
const provinceCode = /^([a-z]{2})-/

/** The candidate's country and the regions its admin names denote (an unknown name as itself). */
export function candidateRegions(candidate: GazetteerCandidate): Set<string> {
  const country = candidate.country.toLowerCase()
  const regions = new Set([country])
  for (const admin of [candidate.admin1, candidate.admin2]) {
    if (!admin) continue
    const alias = normalizePlaceName(admin).replace(/^gemeente /, '')
    for (const code of regionCodes(alias)) {
      // "limburg" names a Dutch and a Belgian province: keep the one of the candidate's country.
      const province = provinceCode.exec(code)
      if (province && province[1] !== country) continue
      regions.add(code)
    }
  }
  return regions
}

/** Home countries first, then the more populous, then the lower id. */
export function compareCandidates(a: GazetteerCandidate, b: GazetteerCandidate): number {
  const home = Number(homeCountries.has(b.country)) - Number(homeCountries.has(a.country))
  return home || b.population - a.population || a.id - b.id
}

export function matchCandidates(
  candidates: readonly GazetteerCandidate[],
  context: readonly string[],
): { status: MatchStatus; candidates: GazetteerCandidate[] } {
  const seen = new Set<number>()
  const sorted = candidates.filter((candidate) => !seen.has(candidate.id) && seen.add(candidate.id)).sort(compareCandidates)
  if (sorted.length === 0) return { status: 'none', candidates: [] }

  const entries = context
    .map(normalizePlaceName)
    .filter((alias) => alias !== '')
    .map(regionCodes)
  if (entries.length > 0) {
    const regions = sorted.map(candidateRegions)
    const scores = regions.map((set) => entries.filter((codes) => codes.some((code) => set.has(code))).length)
    const best = Math.max(...scores)
    if (best === 0) return { status: 'ambiguous', candidates: sorted }
    const kept = sorted.filter((_, i) => scores[i] === best)
    return { status: kept.length === 1 ? 'exact' : 'ambiguous', candidates: kept }
  }

  if (sorted.length === 1) return { status: 'exact', candidates: sorted }
  const atHome = sorted.filter((candidate) => homeCountries.has(candidate.country))
  if (atHome.length === 1) return { status: 'exact', candidates: atHome }
  return { status: 'ambiguous', candidates: sorted }
}
