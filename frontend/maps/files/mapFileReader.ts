// The map files of this computer as the pmtiles library reads them: byte ranges through
// `map_read`, one reader per file so the library keeps each file's header and directories.
import { PMTiles, type RangeResponse, type Source } from 'pmtiles'
import { invoke, invokeBytes } from '@/shell/platform/channel'

/** An installed pack: its id and its file's size. */
export interface MapPack {
  id: string
  bytes: number
}

/** What `map_files` answers: whether the world map is there, and the installed packs by id. */
export interface MapFileList {
  earth: boolean
  packs: MapPack[]
}

export function listMapFiles(): Promise<MapFileList> {
  return invoke<MapFileList>('map_files')
}

/** One map file as the library's byte source: "earth" or a pack id. */
export class MapFileSource implements Source {
  constructor(readonly id: string) {}

  getKey(): string {
    return `verdalin-map:${this.id}`
  }

  // The library's abort signal and entity tag are of no use for a local file.
  async getBytes(offset: number, length: number): Promise<RangeResponse> {
    const bytes = await invokeBytes('map_read', { id: this.id, offset, length })
    return { data: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer }
  }
}

const readers = new Map<string, PMTiles>()

export function mapFileReader(id: string): PMTiles {
  let reader = readers.get(id)
  if (!reader) {
    reader = new PMTiles(new MapFileSource(id))
    readers.set(id, reader)
  }
  return reader
}

/** Drops a file's reader, so the next use reads the file's header again. */
export function forgetMapFile(id: string): void {
  readers.delete(id)
}
