// A stand-in for the online tile service on loopback, over TLS under the test authority:
// the back end's test route sends the service's host here. It answers the TileJSON and
// every tile (gzipped, as the service sends them) and keeps the paths of the tiles asked.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { createServer } from 'node:https'
import type { AddressInfo } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { gzipSync } from 'node:zlib'
import type { StandInRoute } from './backend'
import { makeTestCertificates } from './testAuthority'

/** The host of the online tile service in the build's configuration. */
export const onlineTilesHost = 'tiles.openfreemap.org'
const version = 'standin-1'

export interface TileStandIn {
  route: StandInRoute
  /** "z/x/y" of every tile asked, in order. */
  asked: string[]
  close(): Promise<void>
}

export async function startTileStandIn(tile: () => Uint8Array): Promise<TileStandIn> {
  const folder = mkdtempSync(join(tmpdir(), 'verdalin-tile-stand-in-'))
  const files = makeTestCertificates(folder, onlineTilesHost)
  const asked: string[] = []
  const tilePath = new RegExp(`^/planet/${version}/(\\d+/\\d+/\\d+)\\.pbf$`)
  const server = createServer({ key: readFileSync(files.key), cert: readFileSync(files.cert) }, (request, response) => {
    if (request.url === '/planet') {
      const tiles = [`https://${onlineTilesHost}/planet/${version}/{z}/{x}/{y}.pbf`]
      return response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify({ tiles, maxzoom: 14 }))
    }
    const match = tilePath.exec(request.url ?? '')
    if (!match) return response.writeHead(404).end()
    asked.push(match[1])
    response.writeHead(200, { 'Content-Type': 'application/x-protobuf' }).end(gzipSync(tile()))
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  const { port } = server.address() as AddressInfo
  return {
    route: { address: `127.0.0.1:${port}`, authority: files.ca },
    asked,
    async close() {
      server.closeAllConnections()
      await new Promise<void>((resolve) => server.close(() => resolve()))
      rmSync(folder, { recursive: true, force: true })
    },
  }
}
