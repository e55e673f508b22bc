export function streetPack(pack: { id: string; bbox: [number, number, number, number]; maxzoom: number }): Buffer
export function onlineWaterTile(): Uint8Array
