// The front end's access to the built-in gazetteer of the back end.
import { invoke } from '@/shell/platform/channel'

/** One candidate place of the gazetteer. */
export interface GazetteerCandidate {
  id: number
  name: string
  /** Two capital letters, as the gazetteer writes them. */
  country: string
  admin1: string | null
  admin2: string | null
  latitude: number
  longitude: number
  population: number
}

/** A candidate as the gazetteer answers it: filed under the key it was found by. */
export interface GazetteerPlace extends GazetteerCandidate {
  key: string
}

export interface GazetteerInfo {
  edition: string
  entries: number
  source: string
  license: string
}

export interface GazetteerClient {
  lookup(keys: readonly string[]): Promise<GazetteerPlace[]>
  info(): Promise<GazetteerInfo>
}

export const gazetteerClient: GazetteerClient = {
  lookup: (keys) => invoke<GazetteerPlace[]>('gazetteer_lookup', { keys: [...keys] }),
  info: () => invoke<GazetteerInfo>('gazetteer_info'),
}
