// Carries out a plan: one request per distinct query, one at a time, stopping at the first
// error without a retry and keeping what came back before it.
import { invoke } from '@/shell/platform/channel'
import { GeocodeError, toGeocodeError } from './geocodeError'
import { parseGeocoderAnswer, type GeocodeCandidate, type GeocodeProvider } from './geocoderAnswers'
import { maxTargets, type GeocodePlan } from './geocodePlan'

export interface CachedAnswer {
  status: number
  body: string
  cached: boolean
}

export interface GeocoderClient {
  search(provider: GeocodeProvider, query: string): Promise<CachedAnswer>
}

export const geocoderClient: GeocoderClient = {
  search: (provider, query) => invoke<CachedAnswer>('geocode_online', { provider, query }),
}

export interface GeocodeResult {
  placeId: string
  path: string
  candidates: GeocodeCandidate[]
}

export interface GeocodeRunOptions {
  /** Looked at before each target: a request under way completes. */
  signal?: { aborted: boolean }
  onProgress?: (done: number, total: number) => void
}

export async function runOnlineGeocode(
  client: GeocoderClient,
  plan: GeocodePlan,
  { signal, onProgress }: GeocodeRunOptions = {},
): Promise<{ results: GeocodeResult[]; error: GeocodeError | null }> {
  if (plan.tooMany) throw new GeocodeError('refused', `at most ${maxTargets} places per run`)
  const answered = new Map<string, GeocodeCandidate[]>()
  const results: GeocodeResult[] = []
  for (const target of plan.targets) {
    if (signal?.aborted) break
    try {
      let candidates = answered.get(target.query)
      if (!candidates) {
        const answer = await client.search(plan.provider, target.query)
        if (answer.status === 429) throw new GeocodeError('rate_limited', 'too many requests', 429)
        if (answer.status !== 200) throw new GeocodeError('http', `status ${answer.status}`, answer.status)
        candidates = parseGeocoderAnswer(plan.provider, answer.body)
        answered.set(target.query, candidates)
      }
      results.push({ placeId: target.placeId, path: target.path, candidates })
      onProgress?.(results.length, plan.targets.length)
    } catch (error) {
      return { results, error: toGeocodeError(error) }
    }
  }
  return { results, error: null }
}
