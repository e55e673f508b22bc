// A top-level place that gets coordinates with a country code is hung under a place for
// that country, named in Dutch, so the tree's place list groups it like the others.
import type { CommandTx } from '@/versions/CommandTx'

let regionNames: Intl.DisplayNames | null | undefined

/** "Nederland" for nl, "België" for be; null where no Dutch name is known. */
export function dutchRegionName(code: string): string | null {
  try {
    regionNames ??= new Intl.DisplayNames(['nl'], { type: 'region', fallback: 'code' })
    const upper = code.toUpperCase()
    const name = regionNames.of(upper)
    return name && name !== upper ? name : null
  } catch {
    return null
  }
}

/** Country name to place id, for one command run: the query below sees committed data only. */
export type CountryPlaces = Map<string, string>

const qualifiedName = /\([^()]*\)\s*$/

const existingCountry = `SELECT id FROM places WHERE parent_id IS NULL AND name = ? COLLATE NOCASE
ORDER BY (type = 'country') DESC LIMIT 1`

export async function ensureCountryParent(tx: CommandTx, placeId: string, country: string | null | undefined, cache: CountryPlaces): Promise<void> {
  if (!country) return
  const place = await tx.get('places', placeId)
  if (!place || place.parent_id != null || place.type === 'country') return
  const name = String(place.name ?? '')
  // "Oosterhout (NB)" already says where it lies.
  if (qualifiedName.test(name)) return
  const countryName = dutchRegionName(country)
  if (!countryName || countryName.toLowerCase() === name.trim().toLowerCase()) return

  let parentId = ((await tx.db.query(existingCountry, [countryName]))[0]?.id as string | undefined) ?? cache.get(countryName)
  if (parentId === undefined) {
    parentId = tx.newId()
    tx.insert('places', { id: parentId, name: countryName, type: 'country' })
    cache.set(countryName, parentId)
  }
  await tx.update('places', placeId, { parent_id: parentId })
}
