// The websites the archive feature links to. Record addresses answered by the archive
// are only followed when they lie on the Open Archives website itself.

/** Record pages are this address followed by "{archive code}:{identifier}". */
export const openArchivesSite = 'https://www.openarchieven.nl/'

export const openArchivesDomain = new URL(openArchivesSite).hostname.replace(/^www\./, '')

export const wieWasWieSite = 'https://www.wiewaswie.nl'

/** WieWasWie has no open interface: its search page opens in the browser with the name alone. */
export function wieWasWieSearchAddress(name: string): string {
  const address = new URL('/nl/zoeken/', wieWasWieSite)
  address.search = new URLSearchParams({ q: name.replace(/\s+/g, ' ').trim() }).toString()
  return address.href
}
