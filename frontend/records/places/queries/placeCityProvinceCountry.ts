import type { TreeDb } from '@/tree/TreeDb'
import { pathAncestors } from '../placeChain'

export interface CityProvinceCountry {
  city: string | null
  province: string | null
  country: string | null
}

interface ChainRow {
  name: string
  type: string | null
  [column: string]: string | null
}

/** Splits a place's chain into the town, province and country a fact row shows. */
export async function placeCityProvinceCountry(db: Pick<TreeDb, 'query'>, placeId: string): Promise<CityProvinceCountry> {
  const chain = await db.query<ChainRow>(
    'WITH RECURSIVE chain(name, type, parent_id, depth) AS (SELECT name, type, parent_id, 0 FROM places WHERE id = ? ' +
      'UNION ALL SELECT places.name, places.type, places.parent_id, chain.depth + 1 FROM chain JOIN places ON places.id = chain.parent_id ' +
      'WHERE chain.depth < ?) SELECT name, type FROM chain ORDER BY depth',
    [placeId, pathAncestors],
  )
  return splitChain(chain)
}

/** The chain runs from the place (first) up to its top (last). */
export function splitChain(chain: readonly ChainRow[]): CityProvinceCountry {
  if (chain.length === 0) return { city: null, province: null, country: null }
  const topIndex = chain.length - 1
  let country = chain.findIndex((link) => link.type === 'country')
  if (country < 0 && chain.length >= 2) country = topIndex
  let province = chain.findIndex((link) => link.type === 'province')
  if (province < 0 && chain.length >= 3 && topIndex - 1 !== country) province = topIndex - 1
  const city = country === 0 || province === 0 ? -1 : 0
  const nameAt = (index: number) => (index < 0 ? null : chain[index].name)
  return { city: nameAt(city), province: nameAt(province), country: nameAt(country) }
}
