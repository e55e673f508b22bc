/** A pack the build makes: the catalogue's entry and the file's bytes. */
export interface MadePack {
  entry: { id: string; file: string; bytes: number; sha256: string; bbox: [number, number, number, number]; maxzoom: number }
  bytes: Buffer
}

export const CATALOGUE: { id: string; file: string; bbox: [number, number, number, number] }[]
export const PACK_MAX_ZOOM: number
export const TEST_PACKS: { id: string; file: string; bbox: [number, number, number, number]; maxzoom: number }[]
export function mapPacks(list?: { id: string; file: string; bbox: [number, number, number, number]; maxzoom: number }[]): MadePack[]
export function catalogueInclude(entries: MadePack['entry'][]): string
