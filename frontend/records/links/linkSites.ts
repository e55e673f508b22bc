// The genealogy and reference sites whose addresses are recognised, first match winning.

export const linkSites = [
  { provider: 'openarch', host: 'openarchieven.nl' },
  { provider: 'wiewaswie', host: 'wiewaswie.nl' },
  { provider: 'delpher', host: 'delpher.nl' },
  { provider: 'allefriezen', host: 'allefriezen.nl' },
  { provider: 'familysearch', host: 'familysearch.org' },
  { provider: 'wikipedia', host: 'wikipedia.org' },
] as const

export type LinkProvider = (typeof linkSites)[number]['provider']

/** The provider of an address on a listed site or any of its sub-hosts; null otherwise. */
export function linkProvider(address: string): LinkProvider | null {
  let hostname: string
  try {
    hostname = new URL(address).hostname
  } catch {
    return null
  }
  const host = hostname.startsWith('www.') ? hostname.slice('www.'.length) : hostname
  return linkSites.find((site) => host === site.host || host.endsWith(`.${site.host}`))?.provider ?? null
}
