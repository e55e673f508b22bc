import { describe, expect, it } from 'vitest'
import { GeocodeError, toGeocodeError } from './geocodeError'
import { cleanPrecision, parseGeocoderAnswer } from './geocoderAnswers'
import type { GeocodePlan } from './geocodePlan'
import { runOnlineGeocode, type CachedAnswer, type GeocoderClient } from './geocodeRun'

const nominatim = (name: string) => JSON.stringify([{ display_name: name, lat: '52.1', lon: '5.1', addresstype: 'town' }])

function planOf(paths: string[], tooMany = false): GeocodePlan {
  return {
    provider: 'nominatim',
    host: 'nominatim.openstreetmap.org',
    targets: paths.map((path, i) => ({ placeId: `p${i}`, path, query: path })),
    skipped: [],
    tooMany,
    needsConfirm: false,
  }
}

/** A geocoder that answers each query in turn from `answers` (by call number) and notes them. */
function client(answer: (call: number, query: string) => CachedAnswer | Promise<CachedAnswer>) {
  const queries: string[] = []
  const geocoder: GeocoderClient = { search: async (_provider, query) => answer(queries.push(query), query) }
  return { geocoder, queries }
}

const ok = (query: string): CachedAnswer => ({ status: 200, body: nominatim(query), cached: false })

describe('an online geocoding run', () => {
  it('asks each distinct query once and gives both places its candidates', async () => {
    const { geocoder, queries } = client((_, query) => ok(query))
    const progress: number[][] = []
    const run = await runOnlineGeocode(geocoder, planOf(['Ede', 'Elst', 'Ede']), { onProgress: (done, total) => progress.push([done, total]) })
    expect(queries).toEqual(['Ede', 'Elst'])
    expect(run.error).toBeNull()
    expect(run.results.map((r) => [r.placeId, r.candidates[0].label])).toEqual([['p0', 'Ede'], ['p1', 'Elst'], ['p2', 'Ede']])
    expect(run.results[0].candidates[0]).toEqual({ label: 'Ede', latitude: 52.1, longitude: 5.1, precision: 'town' })
    expect(progress).toEqual([[1, 3], [2, 3], [3, 3]])
  })

  it.each([
    [429, 'rate_limited', 'too many requests'],
    [503, 'http', 'status 503'],
  ])('stops at a %i on the third target with the two results before it', async (status, kind, message) => {
    const { geocoder, queries } = client((call, query) => (call === 3 ? { status, body: '', cached: false } : ok(query)))
    const run = await runOnlineGeocode(geocoder, planOf(['A', 'B', 'C', 'D']))
    expect(queries).toEqual(['A', 'B', 'C'])
    expect(run.results.map((r) => r.placeId)).toEqual(['p0', 'p1'])
    expect(run.error).toMatchObject({ kind, message, status })
  })

  it('stops before the next target once stopped, letting the request under way finish', async () => {
    const signal = { aborted: false }
    const { geocoder } = client((call, query) => {
      if (call === 5) signal.aborted = true
      return ok(query)
    })
    const run = await runOnlineGeocode(geocoder, planOf(['A', 'B', 'C', 'D', 'E', 'F', 'G']), { signal })
    expect([run.results.length, run.error]).toEqual([5, null])
  })

  it('refuses a plan over the limit without sending anything, and turns back-end texts into kinds', async () => {
    const { geocoder, queries } = client((_, query) => ok(query))
    await expect(runOnlineGeocode(geocoder, planOf(['A'], true))).rejects.toMatchObject({ kind: 'refused', message: 'at most 200 places per run' })
    expect(queries).toEqual([])
    for (const [text, kind] of [
      ['timeout: no answer within 20 s', 'timeout'],
      ['host_refused: not an allowed host', 'refused'],
      ['bad_query: empty', 'refused'],
      ['offline: no connection', 'network'],
    ]) {
      const failing = client(() => Promise.reject(new Error(text)))
      expect((await runOnlineGeocode(failing.geocoder, planOf(['A']))).error).toMatchObject({ kind, message: text })
    }
    const error = new GeocodeError('parse', 'x')
    expect(toGeocodeError(error)).toBe(error)
  })
})

describe('the geocoders’ answers', () => {
  it('read PDOK documents by their point, passing over those without one', () => {
    const body = JSON.stringify({
      response: {
        docs: [
          { weergavenaam: 'Ede, Ede, Gelderland', type: 'woonplaats', centroide_ll: 'POINT(5.1 52.1)' },
          { weergavenaam: 'Station Ede-Wageningen', type: 'Station!', centroide_ll: 'POINT( 5.67 52.03 )' },
          { weergavenaam: 'Zonder punt', type: 'weg' },
          { weergavenaam: 'Verkeerd', type: 'weg', centroide_ll: 'POINT(5.1,52.1)' },
          { weergavenaam: 'Buiten bereik', type: 'weg', centroide_ll: 'POINT(5.1 95)' },
        ],
      },
    })
    expect(parseGeocoderAnswer('pdok', body)).toEqual([
      { label: 'Ede, Ede, Gelderland', latitude: 52.1, longitude: 5.1, precision: 'locality' },
      { label: 'Station Ede-Wageningen', latitude: 52.03, longitude: 5.67, precision: 'station' },
    ])
  })

  it('read Nominatim items with numbers as texts or numbers, passing over those without a name', () => {
    const body = JSON.stringify([
      { display_name: 'Amsterdam', lat: '52.37', lon: 4.89, type: 'city' },
      { lat: '52', lon: '5' },
      { display_name: 'x'.repeat(250), lat: 1, lon: 2, addresstype: null },
      { display_name: 'Kapot', lat: 'noord', lon: '5' },
    ])
    const candidates = parseGeocoderAnswer('nominatim', body)
    expect(candidates.map((c) => [c.label.length, c.latitude, c.longitude, c.precision])).toEqual([
      [9, 52.37, 4.89, 'city'],
      [200, 1, 2, null],
    ])
  })

  it.each([
    ['pdok', 'niet json', 'the answer is not JSON'],
    ['pdok', '{"response": {}}', 'unexpected PDOK answer'],
    ['nominatim', '{"error": "x"}', 'unexpected Nominatim answer'],
  ] as const)('refuse a %s answer %s', (provider, body, message) => {
    expect(() => parseGeocoderAnswer(provider, body)).toThrow(expect.objectContaining({ kind: 'parse', message }))
  })

  it.each([
    ['Station!', 'station'],
    ['Hamlet_Area-2 ', 'hamlet_area-2 '],
    ['!!!', null],
    [42, null],
    ['a'.repeat(50), 'a'.repeat(40)],
  ])('clean the precision %s to %s', (value, cleaned) => expect(cleanPrecision(value)).toBe(cleaned))
})
