// The page's copy of the catalogue is the one the back end compiles in: the same packs with
// the same sizes and digests, and downloads go to the service the back end accepts.
import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { mapPacks } from '../../../scripts/map-resources/map-packs.mjs'
import { mapDownloadBase, mapPackCatalogue } from './packCatalogue'

describe('the pack catalogue', () => {
  it('holds exactly the packs the build makes (run scripts/write-pack-catalogue.mjs when this fails)', () => {
    const made = mapPacks().map(({ entry: { id, file, bytes, sha256, bbox, maxzoom } }) => ({ id, file, bytes, sha256, bbox, maxzoom }))
    expect(mapPackCatalogue).toEqual(made)
    for (const entry of mapPackCatalogue) expect(entry.sha256).toMatch(/^[0-9a-f]{64}$/)
  }, 60_000) // makes every pack from the bundled data: seconds on a busy machine

  it("downloads from the back end's map service", () => {
    const cmake = readFileSync(new URL('../../../CMakeLists.txt', import.meta.url), 'utf8')
    expect(cmake).toContain(`set(VERDALIN_MAP_DOWNLOAD_BASE "${mapDownloadBase}"`)
  })
})
