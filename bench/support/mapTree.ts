// The tree of the map benchmarks: persons / 5 places spread over Western Europe and the
// east of North America, each person born, living and dying at three of them.
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { insertStatement } from '@/tree/statements'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import type { RunningBackend } from '../../tests/support/backend'
import { loopbackFetch } from '../../tests/support/loopbackFetch'
import type { IdKind } from './benchIds'
import { benchIdOf, emptyBenchTree, insertInBatches, personIdOf } from '../personTrees'

const now = '2026-01-01T00:00:00.000Z'

export async function mapTreeOnDisk(backend: Pick<RunningBackend, 'base' | 'token' | 'home'>, persons: number): Promise<string> {
  setTransport(serveTransport({ base: backend.base, token: backend.token }, loopbackFetch as typeof fetch))
  setActivePinia(createPinia())
  const folder = scratchFolder(backend.home)
  const db = await emptyBenchTree(backend.home, 'Kaart.verdalin', folder)
  const places = persons / 5
  const stamps = { created_at: now, updated_at: now }
  await insertInBatches(db, function* () {
    // Places spread over Western Europe and the east of North America.
    for (let i = 0; i < places; i++) {
      const america = i % 10 === 0
      const lat = america ? 38 + ((i * 37) % 1000) / 100 : 43 + ((i * 53) % 1400) / 100
      const lon = america ? -80 + ((i * 71) % 1200) / 100 : -4 + ((i * 97) % 2000) / 100
      yield insertStatement('places', { id: benchIdOf('place', i), name: `Plaats ${i}`, latitude: lat, longitude: lon })
    }
    for (let i = 0; i < persons; i++) {
      const id = personIdOf(i)
      const born = 1700 + ((i * 7919) % 300)
      yield insertStatement('persons', { id, living: 0, ...stamps })
      yield insertStatement('names', { id: benchIdOf('name', i), person_id: id, given: `Jan${i}`, surname: `Vries${i % 977}`, is_primary: 1 })
      const stops: [string, IdKind, string, number][] = [
        ['BIRT', 'birth', benchIdOf('place', i % places), born],
        ['RESI', 'residence', benchIdOf('place', (i * 7 + 3) % places), born + 25],
        ['DEAT', 'death', benchIdOf('place', (i * 13 + 5) % places), born + 70],
      ]
      for (const [type, kind, placeId, year] of stops) {
        yield insertStatement('facts', { id: benchIdOf(kind, i), owner_type: 'person', owner_id: id, type, date_kind: 'exact', date1: String(year), place_id: placeId, ...stamps })
      }
    }
  })
  await treeHost.close(db)
  return join(folder, 'Kaart.verdalin')
}
